c     Moving sums over a window of ten elements, written in two ways
c     and chosen before the program's own work starts: the direct way
c     adds the ten elements of every window (an inner loop of ten
c     trips per element), the running way updates the previous sum by
c     the element that enters and the one that leaves.  The direct way
c     does about ten times the work, and the tuning records the running
c     way for every problem size.  The sums are of integers, so both
c     ways give exactly the same results; without the translator, where
c     the directive lines are comments and both ways run in turn, the
c     program prints what the translated program prints.
      program window
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 2000000)
      integer v(N), s(N)
      integer i, k
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 1000000
!Vexnor$ Vexnor_ENDTUNESIZE = 2000000
!Vexnor$ Vexnor_SAMPDIST = 1000000
!Vexnor$ Vexnor_DEBUG = 1
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)

      do i = 1, N
        v(i) = mod(7 * i + myid, 100)
      enddo

!Vexnor$ static select region start
!Vexnor$ name window
!Vexnor$ select sub region start
      do i = 1, N - 9
        s(i) = 0
        do k = i, i + 9
          s(i) = s(i) + v(k)
        enddo
      enddo
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      s(1) = 0
      do k = 1, 10
        s(1) = s(1) + v(k)
      enddo
      do i = 2, N - 9
        s(i) = s(i - 1) + v(i + 9) - v(i - 1)
      enddo
!Vexnor$ select sub region end
!Vexnor$ static select region end

      print '(a, i2, a, i12, a, i6)', 'RESULT rank', myid,
     &      '  sum of s =', sum(s(1:N - 9)),
     &      '  largest =', maxval(s(1:N - 9))
      call MPI_FINALIZE(ierr)
      end
