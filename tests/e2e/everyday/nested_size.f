*     A run-time region nested in a varied select region, in a
*     subroutine whose problem size N is an argument that neither
*     region's code names: the outer dispatcher still receives N, which
*     the nested call site hands to the run-time tuning, and the varied
*     parameter of the nested region is no variable of the outer one.
c RESULT   36.00000000
      PROGRAM NSIZE
      INCLUDE 'VexnorScript.h'
      INTEGER N, I
      DOUBLE PRECISION W(8), U
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 8
!Vexnor$ Vexnor_ENDTUNESIZE = 8
!Vexnor$ Vexnor_SAMPDIST = 1
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(3, routines)
!Vexnor$ call Vexnor_ATexec(3, routines)
      N = 8
      DO 10 I = 1, 8
         W(I) = I
   10 CONTINUE
      CALL TWICE(N, 8, W, U)
      IF (MYID .EQ. 0) PRINT '(A, F14.8)', 'RESULT', U
      CALL MPI_FINALIZE(IERR)
      END

      SUBROUTINE TWICE(N, M, X, R)
      INCLUDE 'VexnorScript.h'
      INTEGER N, M, I
      DOUBLE PRECISION X(M), R
!Vexnor$ static select region start
!Vexnor$ name twice
!Vexnor$ varied (KT) from 1 to 2
      DO 70 I = 1, M
         X(I) = X(I) + 0.0D0*KT
   70 CONTINUE
!Vexnor$ dynamic select region start
!Vexnor$ name tsum
!Vexnor$ varied (KU) from 1 to 2
      R = 0.0D0
      DO 80 I = 1, M
         R = R + X(I) + 0.0D0*KU
   80 CONTINUE
!Vexnor$ dynamic select region end
!Vexnor$ static select region end
      END
