c     Matrix product c = a*b written in two ways, chosen before the
c     program's own work starts (before-execution tuning): the inner
c     product form, and the column form that takes the columns of a in
c     blocks of 8, 16 or 32 (4 * 2**nb for the varied nb from 1 to 3)
c     and uses each block for every column of c.  That makes four
c     cases, timed at problem sizes 50 to 150.  Both ways add the
c     products of each c(i,j) in the same order into a fresh c, so
c     without the translator, where the directive lines are comments
c     and both ways run in turn, the program prints the same results.
c     The tuning checks every case's c against that of case 1 before it
c     may be chosen (Vexnor_VERIFY), and times each case three times
c     from the same inputs, keeping the least (Vexnor_REPEAT).
      program blocked
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 150)
      real*8 a(N, N), b(N, N), c(N, N), s
      integer i, j, k, kk, nb
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 50
!Vexnor$ Vexnor_ENDTUNESIZE = 150
!Vexnor$ Vexnor_SAMPDIST = 50
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ Vexnor_VERIFY = 1
!Vexnor$ Vexnor_REPEAT = 3
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)

      do j = 1, N
        do i = 1, N
          a(i, j) = dble(mod(i + j, 9)) / 8.0d0
          b(i, j) = dble(mod(i * j + myid, 7)) / 4.0d0
        enddo
      enddo
c     The block size the untranslated program runs with: the varied
c     directive gives it the values 1 to 3 in the translated one.
      nb = 2

!Vexnor$ static select region start
!Vexnor$ name prod
!Vexnor$ select sub region start
      do j = 1, N
        do i = 1, N
          s = 0.0d0
          do k = 1, N
            s = s + a(i, k) * b(k, j)
          enddo
          c(i, j) = s
        enddo
      enddo
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (nb) from 1 to 3
      do j = 1, N
        do i = 1, N
          c(i, j) = 0.0d0
        enddo
      enddo
      do kk = 1, N, 4 * 2**nb
        do j = 1, N
          do k = kk, min(kk + 4 * 2**nb - 1, N)
            do i = 1, N
              c(i, j) = c(i, j) + a(i, k) * b(k, j)
            enddo
          enddo
        enddo
      enddo
!Vexnor$ select sub region end
!Vexnor$ static select region end

      print '(a, i2, a, f20.8, a, f20.8)', 'RESULT rank', myid,
     &      '  sum of c =', sum(c), '  c(N,1) =', c(N, 1)
      call MPI_FINALIZE(ierr)
      end
