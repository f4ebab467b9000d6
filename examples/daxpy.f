c     DAXPY-like update y = y + alpha*x whose loop is tuned at install
c     time: the translator writes one version of the loop per unrolling
c     depth 1 to 4, the tuning times each at problem sizes 5000 to
c     20000, and later runs take the fastest for their size.  Without
c     the translator the directive lines are comments and the loop runs
c     as written.
      program daxpy
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 20000)
      real*8 x(N), y(N), alpha
      integer i
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 5000
!Vexnor$ Vexnor_ENDTUNESIZE = 20000
!Vexnor$ Vexnor_SAMPDIST = 5000
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)

      alpha = 0.5d0
      do i = 1, N
        x(i) = dble(i) / dble(N)
        y(i) = 1.0d0 + dble(myid)
      enddo

!Vexnor$ install unroll (i) region start
!Vexnor$ name axpy
!Vexnor$ varied (i) from 1 to 4
      do i = 1, N
        y(i) = y(i) + alpha * x(i)
      enddo
!Vexnor$ install unroll (i) region end

      print '(a, i2, a, f20.8)', 'RESULT rank', myid, '  sum of y =',
     &      sum(y)
      call MPI_FINALIZE(ierr)
      end
