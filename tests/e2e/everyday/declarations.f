*     What the generated code must declare: the case variable of a
*     region in a unit under IMPLICIT NONE that does not include
*     VexnorScript.h; a local work array W(N) whose bound N the region
*     uses nowhere else; and function results assigned in regions, whose
*     type and kind come from the FUNCTION statement, from a later type
*     statement or from the RESULT variable.  The sums are those of
*     DNRM2-like loops over the data.
c RESULT     204.000000000000     204.000000000000
c RESULT     204.000000000000     204.000000000000    3.1415927
      PROGRAM DECLS
      IMPLICIT NONE
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 8)
      DOUBLE PRECISION X(N), TOT, DSUM, F3, G4, WSUM, R(4)
      REAL PIVAL, P
      INTEGER I
      EXTERNAL TOT, DSUM, F3, G4, WSUM, PIVAL
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 8
!Vexnor$ Vexnor_ENDTUNESIZE = 8
!Vexnor$ Vexnor_SAMPDIST = 1
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
      DO 10 I = 1, N
         X(I) = DBLE(I)
   10 CONTINUE
*     Every process runs every region: the generated code is collective.
      R(1) = TOT(X, N)
      R(2) = DSUM(X, N)
      R(3) = F3(X, N)
      R(4) = G4(X, N)
      P = PIVAL(N)
      IF (MYID .EQ. 0) THEN
         PRINT '(A, 2F21.12)', 'RESULT', R(1), R(2)
         PRINT '(A, 2F21.12, F13.7)', 'RESULT', R(3), R(4), P
      END IF
      IF (WSUM(X, N) .NE. 204.0D0) PRINT *, 'RESULT wrong work sum'
      CALL MPI_FINALIZE(IERR)
      END

      REAL*8 FUNCTION TOT(X, N)
      IMPLICIT NONE
      INTEGER N, I, K
      REAL*8 X(N)
      TOT = 0.0D0
!Vexnor$ static select region start
!Vexnor$ name tot
!Vexnor$ varied (K) from 1 to 2
      DO 20 I = 1, N
         TOT = TOT + X(I)**2 + 0.0D0*K
   20 CONTINUE
!Vexnor$ static select region end
      END

      DOUBLE PRECISION FUNCTION DSUM(X, N)
      IMPLICIT NONE
      INTEGER N, I
      DOUBLE PRECISION X(N)
!Vexnor$ static select region start
!Vexnor$ name dsum
      DSUM = 0.0D0
      DO 30 I = 1, N
         DSUM = DSUM + X(I)*X(I)
   30 CONTINUE
!Vexnor$ static select region end
      END

      FUNCTION F3(X, N)
      IMPLICIT NONE
      INTEGER N, I
      DOUBLE PRECISION X(N)
      DOUBLE PRECISION F3
!Vexnor$ static select region start
!Vexnor$ name f3
      F3 = 0.0D0
      DO 40 I = 1, N
         F3 = F3 + X(I)*X(I)
   40 CONTINUE
!Vexnor$ static select region end
      END

      FUNCTION G4(X, N) RESULT(R)
      IMPLICIT NONE
      INTEGER N, I
      DOUBLE PRECISION X(N)
      REAL*8 R
!Vexnor$ static select region start
!Vexnor$ name g4
      R = 0.0D0
      DO 50 I = 1, N
         R = R + X(I)*X(I)
   50 CONTINUE
!Vexnor$ static select region end
      END

      DOUBLE PRECISION FUNCTION WSUM(X, N)
      IMPLICIT NONE
      INTEGER N, I
      DOUBLE PRECISION X(8), W(N)
!Vexnor$ static select region start
!Vexnor$ name wsum
      W = X
      WSUM = 0.0D0
      DO 60 I = 1, 8
         WSUM = WSUM + W(I)*W(I)
   60 CONTINUE
!Vexnor$ static select region end
      END

      REAL FUNCTION PIVAL(N) RESULT(P)
      IMPLICIT NONE
      INTEGER N
!Vexnor$ static select region start
!Vexnor$ name pival
      P = 4.0 * ATAN(1.0) + 0.0 * N
!Vexnor$ static select region end
      END
