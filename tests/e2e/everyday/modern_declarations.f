*     Declarations of Fortran 90 in regions: kinds from a module and
*     from named constants of the unit (REAL(KIND=DP), REAL(WP), a
*     literal 1.0_WP), INTEGER, PARAMETER :: and REAL(8) :: lines,
*     assumed-shape dummies A(:) and B(0:,:) and an allocatable array
*     C(-1:N) with its own lower bound.  The generated routines, which
*     are called without explicit interfaces, receive these arrays with
*     their bounds; the regions use SIZE and LBOUND of them.
c RESULT    2170.000     122.500     100.000    1640.000
      MODULE KINDS
      INTEGER, PARAMETER :: DP = KIND(1.0D0)
      END MODULE KINDS

      MODULE OPS
      CONTAINS
      SUBROUTINE WORK(N, A, B, C)
      USE KINDS
      INTEGER, INTENT(IN) :: N
      INTEGER, PARAMETER :: WP = DP, M = 3
      REAL(KIND=DP), INTENT(INOUT) :: A(:)
      REAL(8), INTENT(IN) :: B(0:, :)
      REAL(WP), ALLOCATABLE :: C(:)
      INTEGER :: I
!Vexnor$ static select region start
!Vexnor$ name shapes
!Vexnor$ varied (K) from 1 to 2
      DO I = 1, SIZE(A)
        A(I) = B(I-1, 2) * C(I) + A(I) + LBOUND(C, 1) * 0 * K
      END DO
!Vexnor$ static select region end
      A(1) = A(1) + M * 1.0_WP * N
      END SUBROUTINE WORK

      SUBROUTINE SCALE(N, X)
      USE KINDS
      INTEGER, INTENT(IN) :: N
      REAL(DP), INTENT(INOUT) :: X(:)
      INTEGER :: I
!Vexnor$ install unroll (I) region start
!Vexnor$ name scalex
!Vexnor$ varied (I) from 1 to 2
      DO I = 1, N
        X(I) = 2.0_DP * X(I)
      END DO
!Vexnor$ install unroll (I) region end
      END SUBROUTINE SCALE
      END MODULE OPS

      PROGRAM MODERN
      USE KINDS
      USE OPS
      INCLUDE 'VexnorScript.h'
      INTEGER, PARAMETER :: N = 40
      REAL(DP), ALLOCATABLE :: C(:)
      REAL(DP) :: A(N), B(0:N-1, 2), X(N)
      INTEGER :: I
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 20
!Vexnor$ Vexnor_ENDTUNESIZE = 40
!Vexnor$ Vexnor_SAMPDIST = 20
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
      ALLOCATE(C(-1:N))
      DO I = 1, N
        A(I) = I
        B(I-1, 1) = 2*I
        B(I-1, 2) = 3*I
        X(I) = I
      END DO
      C = 0.5_DP
      CALL WORK(N, A, B, C)
      CALL SCALE(N, X)
      IF (MYID .EQ. 0) PRINT '(A, 4F12.3)', 'RESULT', SUM(A), A(1),
     &   A(N), SUM(X)
      CALL MPI_FINALIZE(IERR)
      END PROGRAM MODERN
