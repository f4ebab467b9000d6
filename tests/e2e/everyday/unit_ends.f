*     Program units that end with their kind and name: the generated
*     routines are included after the whole END statement of the first
*     outermost unit (here a module), so that END MODULE CONSTS stays one
*     statement.  The region stands in a subroutine that ends with END
*     SUBROUTINE, beside a function that ends with END FUNCTION.
c RESULT   45.0000   11.0000
      MODULE CONSTS
      INTEGER NSIZE
      PARAMETER (NSIZE = 10)
      END MODULE CONSTS

      PROGRAM UNITS
      USE CONSTS
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 10)
      REAL X(N), TOTAL, TWICE
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 10
!Vexnor$ Vexnor_ENDTUNESIZE = 10
!Vexnor$ Vexnor_SAMPDIST = 1
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
      DO 10 I = 1, NSIZE
   10 X(I) = REAL(I - 1)
      CALL ADDUP(N, X, TOTAL)
      IF (MYID .EQ. 0) PRINT '(A, 2F10.4)', 'RESULT', TOTAL, TWICE(5.5)
      CALL MPI_FINALIZE(IERR)
      END PROGRAM UNITS

      SUBROUTINE ADDUP(N, X, TOTAL)
      INTEGER N
      REAL X(N), TOTAL
      TOTAL = 0.0
!Vexnor$ static select region start
!Vexnor$ name addup
!Vexnor$ varied (KA) from 1 to 2
      DO 20 I = 1, N
         TOTAL = TOTAL + X(I)
   20 CONTINUE
!Vexnor$ static select region end
      END SUBROUTINE ADDUP

      REAL FUNCTION TWICE(V)
      REAL V
      TWICE = 2.0 * V
      END FUNCTION TWICE
