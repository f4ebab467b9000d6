! Named constants whose kind is itself a named constant, declared as
! Fortran 90 reference routines declare them: "real(wp), parameter ::",
! and a type statement with a kind followed by a PARAMETER statement. The
! region uses them, so the generated routines receive them and must
! declare them with that kind, not the default one.
! RESULT  108.00000000
program kconst
  implicit none
  include 'VexnorScript.h'
  integer :: n, i
  double precision :: x(8), s
  !Vexnor$ character*200 routines
  call MPI_INIT(ierr)
  call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
  call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
  !Vexnor$ Vexnor_STARTTUNESIZE = 8
  !Vexnor$ Vexnor_ENDTUNESIZE = 8
  !Vexnor$ Vexnor_SAMPDIST = 1
  !Vexnor$ Vexnor_DEBUG = 0
  !Vexnor$ call Vexnor_ATset(2, routines)
  !Vexnor$ call Vexnor_ATexec(2, routines)
  n = 8
  do i = 1, n
    x(i) = i
  end do
  call norm(n, x, s)
  if (myid == 0) print '(a, f14.8)', 'RESULT', s
  call MPI_FINALIZE(ierr)
end program

subroutine norm(n, x, s)
  integer, parameter :: wp = kind(1.d0)
  real(wp), parameter :: half = 0.5_wp, two = 2.0_wp
  real(kind=wp) :: three
  parameter (three = 3.0_wp)
  integer :: n, i
  real(wp) :: x(n), s
  include 'VexnorScript.h'
  s = 0.0_wp
  !Vexnor$ static select region start
  !Vexnor$ name kc
  !Vexnor$ varied (k) from 1 to 2
  do i = 1, n
    s = s + half * two * three * x(i)
  end do
  !Vexnor$ static select region end
end subroutine
