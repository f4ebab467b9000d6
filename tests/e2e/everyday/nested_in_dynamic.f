*     An install unroll region inside the cases of a run-time select
*     region: while the run-time region is tuned, each of its cases runs
*     the nested region's call site, which reads its tuned depth, so the
*     control routine that hands out parameters is entered again while
*     it runs. Compiled with run-time checks, that must be allowed.
c RESULT   72.00000000
      PROGRAM NDYN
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
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)
!Vexnor$ call Vexnor_ATset(3, routines)
!Vexnor$ call Vexnor_ATexec(3, routines)
      N = 8
      DO 10 I = 1, N
         W(I) = I
   10 CONTINUE
      CALL SUMSQ(N, W, U)
      IF (MYID .EQ. 0) PRINT '(A, F14.8)', 'RESULT', U
      CALL MPI_FINALIZE(IERR)
      END

      SUBROUTINE SUMSQ(N, X, R)
      INCLUDE 'VexnorScript.h'
      INTEGER N, I
      DOUBLE PRECISION X(N), R
!Vexnor$ dynamic select region start
!Vexnor$ name sqdyn
!Vexnor$ varied (KK) from 1 to 2
      R = 0.0D0
!Vexnor$ install unroll (I) region start
!Vexnor$ name squn
!Vexnor$ varied (I) from 1 to 4
      DO 20 I = 1, N
         R = R + X(I) + 0.0D0*KK
   20 CONTINUE
!Vexnor$ install unroll (I) region end
      R = R * 2.0D0
!Vexnor$ dynamic select region end
      END
