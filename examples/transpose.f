c     Blocked matrix transpose b = transpose(a) with eight block sizes
c     (8*kb for kb from 1 to 8), tuned at install time through least-
c     squares fits: at each problem size only the block sizes of cases
c     1, 2, 4 and 8 are timed, a polynomial of order 2 over the case
c     number estimates the others, and a second fit over the problem
c     size gives every case's cost at any size.  The coefficients go to
c     tr_I_LSM.dat, from which later runs pick the case for their own
c     problem size.  Every block size gives the same b, so without the
c     translator, where the directive lines are comments, the program
c     prints the same results.
      program trans
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 400)
      real*8 a(N, N), b(N, N)
      integer i, j, ii, jj, kb
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 100
!Vexnor$ Vexnor_ENDTUNESIZE = 400
!Vexnor$ Vexnor_SAMPDIST = 100
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)

      do j = 1, N
        do i = 1, N
          a(i, j) = dble(i) + dble(j) / 1000.0d0 + dble(myid)
        enddo
      enddo
c     The block size the untranslated program runs with: the varied
c     directive gives it the values 1 to 8 in the translated one.
      kb = 4

!Vexnor$ install select region start
!Vexnor$ name tr
!Vexnor$ varied (kb) from 1 to 8
!Vexnor$ fitting least-squares 2 sampled (1-2, 4, 8)
      do jj = 1, N, 8 * kb
        do ii = 1, N, 8 * kb
          do j = jj, min(jj + 8 * kb - 1, N)
            do i = ii, min(ii + 8 * kb - 1, N)
              b(j, i) = a(i, j)
            enddo
          enddo
        enddo
      enddo
!Vexnor$ install select region end

      print '(a, i2, a, f20.6, a, f14.6)', 'RESULT rank', myid,
     &      '  sum of b =', sum(b), '  b(1,N) =', b(1, N)
      call MPI_FINALIZE(ierr)
      end
