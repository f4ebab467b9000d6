c     Heat flow along a rod, fifty explicit time steps, whose update is
c     tuned while the program runs (run-time tuning): the first way is
c     a DO loop, the second the same formula in array syntax.  The
c     DynPefThis directive puts the tuning before the time loop, so it
c     runs once, on the rod as it is then; every step then runs the way
c     it chose.  The pripro block holds the left end of the rod hot
c     before each update, the postpro block copies the new temperatures
c     back and counts the steps.  Both ways write a fresh w from u, so
c     without the translator, where the directive lines are comments
c     and both ways run in turn, the program prints the same results.
      program heat
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 20000)
      real*8 u(N), w(N)
      integer i, it, steps
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(3, routines)
!Vexnor$ call Vexnor_ATexec(3, routines)

      do i = 1, N
        u(i) = 0.0d0
        w(i) = 0.0d0
      enddo
      u(N) = dble(myid)
      steps = 0

!Vexnor$ Vexnor_DynPefThis (step)
      do it = 1, 50
!Vexnor$ dynamic select region start
!Vexnor$ name step
!Vexnor$ pripro sub region start
      u(1) = 1.0d0
!Vexnor$ pripro sub region end
!Vexnor$ select sub region start
      do i = 2, N - 1
        w(i) = u(i) + 0.25d0 * (u(i - 1) - 2.0d0 * u(i) + u(i + 1))
      enddo
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      w(2:N - 1) = u(2:N - 1)
     &           + 0.25d0 * (u(1:N - 2) - 2.0d0 * u(2:N - 1) + u(3:N))
!Vexnor$ select sub region end
!Vexnor$ postpro sub region start
      do i = 2, N - 1
        u(i) = w(i)
      enddo
      steps = steps + 1
!Vexnor$ postpro sub region end
!Vexnor$ dynamic select region end
      enddo

      print '(a, i2, a, i4, a, f20.12, a, f16.12)', 'RESULT rank', myid,
     &      '  steps =', steps, '  heat =', sum(u), '  u(10) =', u(10)
      call MPI_FINALIZE(ierr)
      end
