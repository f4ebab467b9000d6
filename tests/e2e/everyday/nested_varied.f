*     A region nested in a select sub region whose varied parameter NB
*     is a block size the nested loop uses: each case of the outer
*     region hands the nested region its own value of NB, since the
*     outer dispatcher has no variable NB of its own. The plain loop of
*     the first sub region is given a cost of a second, so a blocked case
*     is chosen.
c RESULT    2.00   80.00
      PROGRAM TNEST
      INTEGER NMAX
      PARAMETER (NMAX = 40)
      DOUBLE PRECISION X(NMAX), Y(NMAX)
      INTEGER I
      INCLUDE 'VexnorScript.h'
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 20
!Vexnor$ Vexnor_ENDTUNESIZE = 40
!Vexnor$ Vexnor_SAMPDIST = 20
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
      DO 10 I = 1, NMAX
         X(I) = DBLE(I)
         Y(I) = 0.0D0
   10 CONTINUE
      CALL SCL(NMAX, X, Y)
      IF (MYID .EQ. 0) PRINT '(A, 2F8.2)', 'RESULT', Y(1), Y(NMAX)
      CALL MPI_FINALIZE(IERR)
      END

      SUBROUTINE SCL(N, X, Y)
      INTEGER N, I, II, NB
      DOUBLE PRECISION X(N), Y(N)
      INCLUDE 'VexnorScript.h'
      NB = 2
!Vexnor$ static select region start
!Vexnor$ name outer
!Vexnor$ select sub region start
!Vexnor$ according estimated 1.0d0
      DO 10 I = 1, N
         Y(I) = 2.0D0 * X(I)
   10 CONTINUE
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (NB) from 1 to 2
      DO 30 II = 1, N, 4*NB
!Vexnor$ static unroll (I) region start
!Vexnor$ name inner
!Vexnor$ varied (I) from 1 to 2
         DO 20 I = II, MIN(II + 4*NB - 1, N)
            Y(I) = 2.0D0 * X(I)
   20    CONTINUE
!Vexnor$ static unroll (I) region end
   30 CONTINUE
!Vexnor$ select sub region end
!Vexnor$ static select region end
      END
