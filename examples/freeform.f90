! A free-form Fortran 90 program: a scaled vector sum whose loop is
! tuned at install time by unrolling it 1 to 4 times, and a norm
! computed in two ways, chosen before the program's own work starts:
! a DO loop, and the same sum in blocks of 64*nb elements (nb varied
! from 1 to 2).  Both ways of the norm add the squares in the same
! order into a fresh total, so without the translator, where the
! directive lines are comments and both ways run in turn, the program
! prints the same results.
program freeform
  implicit none
  include 'VexnorScript.h'
  integer, parameter :: N = 50000
  real(8) :: x(N), y(N), alpha, total
  integer :: i, ib, nb
!Vexnor$ character*200 routines

  call MPI_INIT(ierr)
  call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
  call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 25000
!Vexnor$ Vexnor_ENDTUNESIZE = 50000
!Vexnor$ Vexnor_SAMPDIST = 25000
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)

  alpha = 0.25d0
  do i = 1, N
    x(i) = dble(mod(i, 13)) / 8.0d0
    y(i) = dble(myid + 1)
  end do
  nb = 1

!Vexnor$ install unroll (i) region start
!Vexnor$ name vsum
!Vexnor$ varied (i) from 1 to 4
  do i = 1, N
    y(i) = y(i) + alpha * x(i)
  end do
!Vexnor$ install unroll (i) region end

!Vexnor$ static select region start
!Vexnor$ name norm
!Vexnor$ select sub region start
  total = 0.0d0
  do i = 1, N
    total = total + y(i) * y(i)
  end do
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (nb) from 1 to 2
  total = 0.0d0
  do ib = 1, N, 64 * nb
    do i = ib, min(ib + 64 * nb - 1, N)
      total = total + y(i) * y(i)
    end do
  end do
!Vexnor$ select sub region end
!Vexnor$ static select region end

  print '(a, i2, a, f20.8, a, f20.8)', 'RESULT rank', myid, &
        '  sum of y =', sum(y), '  squares =', total
  call MPI_FINALIZE(ierr)
end program freeform
