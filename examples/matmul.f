c     Matrix product c = a*b whose two outer loops are tuned together at
c     install time: i unrolled 1 or 2 times and j 1 to 3 times gives six
c     versions of the loop nest, timed at problem sizes 40 to 120.
c     Without the translator the directive lines are comments and the
c     loop nest runs as written.
      program matprod
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 120)
      real*8 a(N, N), b(N, N), c(N, N), s, trace
      integer i, j, k
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 40
!Vexnor$ Vexnor_ENDTUNESIZE = 120
!Vexnor$ Vexnor_SAMPDIST = 40
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)

      do j = 1, N
        do i = 1, N
          a(i, j) = dble(mod(i + 2 * j, 7)) / 4.0d0
          b(i, j) = dble(mod(3 * i + j + myid, 5)) / 8.0d0
        enddo
      enddo

!Vexnor$ install unroll (i, j) region start
!Vexnor$ name mxm
!Vexnor$ varied (i) from 1 to 2
!Vexnor$ varied (j) from 1 to 3
      do i = 1, N
        do j = 1, N
          s = 0.0d0
          do k = 1, N
            s = s + a(i, k) * b(k, j)
          enddo
          c(i, j) = s
        enddo
      enddo
!Vexnor$ install unroll (i, j) region end

      trace = 0.0d0
      do i = 1, N
        trace = trace + c(i, i)
      enddo
      print '(a, i2, a, f20.8, a, f20.8)', 'RESULT rank', myid,
     &      '  sum of c =', sum(c), '  trace =', trace
      call MPI_FINALIZE(ierr)
      end
