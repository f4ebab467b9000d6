! A free-form program tuned at install time (an unroll region "fill"),
! before it runs (a select region "scale" whose varied parameter picks a
! branch of a SELECT CASE) and while it runs (a region "dyn" tuned where a
! DynPefThis directive stands).  Untranslated, the directives are comments
! and the program computes the same results.
module kinds
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer, parameter :: ik = selected_int_kind(8)
contains
  ! The sum of an assumed-shape array; the statement goes on over a
  ! blank line and a comment line, after a comment that follows its "&".
  function total_of(v) result(s)
    real(dp), intent(in) :: v(:)
    real(dp) :: s
    integer :: i
    s = 0.0_dp
    do i = 1, size(v)
      s = s + & ! the next element

        ! of v
        v(i)
    end do
  end function total_of
end module kinds

program freeform
  use kinds
  implicit none
  include 'VexnorScript.h'
  integer, parameter :: N = 64
  integer :: i, it, cnt, m = 1, k = 1
  real(8) :: x(N), y(N), total
  real(kind=dp), allocatable :: w(:)
  integer(ik) :: calls
  !Vexnor$ character*200 routines

  call MPI_INIT(ierr)
  call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
  call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
  !Vexnor$ Vexnor_STARTTUNESIZE = 32
  !Vexnor$ Vexnor_ENDTUNESIZE = 64
  !Vexnor$ Vexnor_SAMPDIST = 32
  !Vexnor$ Vexnor_DEBUG = 0
  !Vexnor$ call Vexnor_ATset(0, routines)
  !Vexnor$ call Vexnor_ATexec(1, routines)
  !Vexnor$ call Vexnor_ATexec(2, routines)
  !Vexnor$ call Vexnor_ATexec(3, routines)

  allocate (w(N))
calls = 0
  cnt = 0
  total = 0.0d0
  do i = 1, N
    x(i) = dble(i) / 4.0d0
    y(i) = 0.0d0
  end do

  !Vexnor$ install unroll (i) region start
  !Vexnor$ name fill
  !Vexnor$ varied (i) from 1 to 2
  do i = 1, N
    y(i) = x(i) + &

      ! one more
      &1.0d0
  end do
  !Vexnor$ install unroll (i) region end

  do it = 1, 3
    !Vexnor$ static select region start
    !Vexnor$ name scale
    !Vexnor$ pripro sub region start
cnt = cnt + 1
    !Vexnor$ pripro sub region end
    !Vexnor$ varied (m) from 1 to 2
    do i = 1, N
      select case (m)
      case (1)
        y(i) = x(i) * 2.0d0
      case default
        y(i) = x(i) + &
          & x(i)
      end select
    end do
    !Vexnor$ debug (pp)
    !Vexnor$ postpro sub region start
    total = total + y(N)
    !Vexnor$ postpro sub region end
    !Vexnor$ static select region end
  end do

  !Vexnor$ Vexnor_DynPefThis (dyn)
Calls = calls + 1
  !Vexnor$ dynamic select region start
  ! A line of 129 columns, cut once moved right in the case bodies.
  !Vexnor$ name dyn
  !Vexnor$ varied (k) from 1 to 3
  do i = 1, N
    y(i) = y(i) + dble(k - k) + 1.0d0 + 0.0d0 * x(i) * x(i) * x(i) * x(i) * x(i) * x(i) * x(i) * x(i) * x(i) * x(i) * x(i) * x(i)
  end do
  !Vexnor$ dynamic select region end

  w = y
  if (myid == 0) then
    print '(a, f16.4, i4, i4)', 'RESULT ', total_of(w) + total, cnt, calls
  end if
  call MPI_FINALIZE(ierr)
end program freeform
