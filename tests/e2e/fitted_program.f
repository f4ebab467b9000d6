c     A program whose regions are tuned through least-squares fits of
c     their costs.  The install region "blk" doubles a vector in eight
c     ways (blocks of 1 to 8 elements), one sub region each, since each
c     carries a cost model that the tuning uses instead of a clock: way
c     k costs (k-5)**2 + N.  Only ways 1, 2, 4 and 8 are run at each
c     problem size; the fits over the ways and over the problem sizes
c     find way 5 best without running it.  The before-execution region
c     "scale" and the run-time region "dyn" are timed at two of their
c     four ways and fitted too.  Without the translator the directives
c     are comments, every way runs in turn, and the program computes the
c     same results.
      program fitted
      include 'VexnorScript.h'
      integer N
      parameter (N = 400)
      integer i, kb, m, k, it, cnt
      real*8 u(N), v(N), total
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 100
!Vexnor$ Vexnor_ENDTUNESIZE = 400
!Vexnor$ Vexnor_SAMPDIST = 100
!Vexnor$ Vexnor_DEBUG = 1
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)
!Vexnor$ if (myid .eq. 0) print '(a)', 'TUNED install'
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
!Vexnor$ if (myid .eq. 0) print '(a)', 'TUNED static'
!Vexnor$ call Vexnor_ATexec(3, routines)

      kb = 3
      m = 0
      k = 0
      cnt = 0
      total = 0.0d0
      do i = 1, N
        u(i) = dble(i) / 8.0d0
        v(i) = 0.0d0
      enddo

!Vexnor$ install select region start
!Vexnor$ name blk
!Vexnor$ fitting least-squares 2 sampled (1-2, 4, 8)
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 1 to 1
!Vexnor$ according estimated 16.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 2 to 2
!Vexnor$ according estimated 9.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 3 to 3
!Vexnor$ according estimated 4.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 4 to 4
!Vexnor$ according estimated 1.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 5 to 5
!Vexnor$ according estimated 0.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 6 to 6
!Vexnor$ according estimated 1.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 7 to 7
!Vexnor$ according estimated 4.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (kb) from 8 to 8
!Vexnor$ according estimated 9.0d0 + N
      call twice(u, v, N, kb)
!Vexnor$ select sub region end
!Vexnor$ debug (pp)
!Vexnor$ install select region end
      total = total + v(N)

      do it = 1, 2
!Vexnor$ static select region start
!Vexnor$ name scale
!Vexnor$ varied (m) from 1 to 4
!Vexnor$ fitting least-squares 1 sampled (1, 3)
!Vexnor$ pripro sub region start
      cnt = cnt + 1
!Vexnor$ pripro sub region end
      do i = 1, N
        v(i) = u(i) * 3.0d0 + 0.0d0 * m
      enddo
!Vexnor$ static select region end
      total = total + v(1)
      enddo

!Vexnor$ dynamic select region start
!Vexnor$ name dyn
!Vexnor$ varied (k) from 1 to 4
!Vexnor$ fitting least-squares 1 sampled (1, 3)
      do i = 1, N
        v(i) = v(i) + dble(k - k) + 1.0d0
      enddo
!Vexnor$ dynamic select region end

      if (myid .eq. 0) then
        print '(a, f16.4, i4)', 'RESULT ', sum(v) + total, cnt
      endif
      call MPI_FINALIZE(ierr)
      end

c     Doubles u into v in blocks of kb elements.
      subroutine twice(u, v, n, kb)
      integer n, kb, i, j
      real*8 u(n), v(n)
      do j = 1, n, kb
        do i = j, min(j + kb - 1, n)
          v(i) = 2.0d0 * u(i)
        enddo
      enddo
      end
