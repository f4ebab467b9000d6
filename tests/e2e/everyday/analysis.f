*     Variables the region analysis must get right: construct names are
*     no variables; a region in a DO WHILE loop hands its result to the
*     next iteration; a region nested in a select sub region hands its
*     result past the outer region although another sub region writes
*     it too; substrings are read and written in part; components, WHERE
*     with an action and double complex values stand around and in
*     regions.  The sums come from IDAMAX-like searches of the data.
c RESULT  7.00000000  6.00000000 16.00000000  3.00000000
c RESULT abcdefgh xyzw
c RESULT  2.00000000  5.00000000  3.00000000 22.00000000
      MODULE SHAPES
      TYPE PT
         REAL V
      END TYPE PT
      END MODULE SHAPES

      PROGRAM ANALYS
      USE SHAPES
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 8)
      DOUBLE PRECISION X(N), Y(N), XM, T, Q, S
      DOUBLE COMPLEX Z
      COMPLEX*16 Z2
      CHARACTER*8 STR
      CHARACTER*4 TAG
      CHARACTER C
      TYPE(PT) P
      LOGICAL L
      INTEGER I, K, IMAX, NSKIP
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
         X(I) = DBLE(MOD(5*I, 8))
   10 CONTINUE
      L = .TRUE.
      IF (L) P%V = 1.0
*     The largest element and its place, by a search with named
*     constructs.
!Vexnor$ static select region start
!Vexnor$ name search
      IMAX = 1
      NSKIP = 0
      OUTER: DO I = 2, N
         IF (X(I) .LT. 0.0D0) EXIT OUTER
         CHK: IF (X(I) .LE. X(IMAX)) THEN
            NSKIP = NSKIP + 1
            CYCLE OUTER
         ELSE IF (X(I) .GT. 100.0D0) THEN CHK
            EXIT OUTER
         END IF CHK
         SEL: SELECT CASE (I)
         CASE (1) SEL
            EXIT OUTER
         CASE DEFAULT SEL
            IMAX = I
         END SELECT SEL
      END DO OUTER
!Vexnor$ static select region end
*     A result read in the next iteration of a DO WHILE loop.
      K = 0
      T = 0.0D0
      DO WHILE (K .LT. 3)
         K = K + 1
         IF (K .GT. 1) T = T + Q
!Vexnor$ static select region start
!Vexnor$ name again
         Q = DBLE(K) * 2.0D0 + X(1)
!Vexnor$ static select region end
      END DO
*     A region nested in the first of two select sub regions.
!Vexnor$ static select region start
!Vexnor$ name outer
!Vexnor$ select sub region start
!Vexnor$ according (N .gt. 0)
!Vexnor$ dynamic select region start
!Vexnor$ name inner
      XM = 0.0D0
      DO 20 I = 1, N
         XM = MAX(XM, X(I))
   20 CONTINUE
!Vexnor$ dynamic select region end
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      XM = MAXVAL(X(1:N))
!Vexnor$ select sub region end
!Vexnor$ static select region end
      IF (MYID .EQ. 0) PRINT '(A, 4F12.8)', 'RESULT', XM, DBLE(NSKIP),
     &   T, DBLE(IMAX)
*     Substrings, WHERE with an action, double complex values.
!Vexnor$ static select region start
!Vexnor$ name strings
      STR = 'abcdefgh'
      C = STR(2:2)
      STR(2:2) = C
      TAG(1:2) = 'xy'
      WHERE (X .GT. 3.0D0) Y = X
      WHERE (X .LE. 3.0D0) Y = 0.0D0
      Z = (1.0D0, 2.0D0) * X(2)
      Z2 = Z + (0.0D0, 1.0D0)
!Vexnor$ static select region end
      TAG(3:4) = 'zw'
      S = 0.0D0
      DO 30 I = 1, N
         S = S + Y(I)
   30 CONTINUE
      IF (MYID .EQ. 0) THEN
         PRINT '(A, 1X, A, 1X, A)', 'RESULT', STR, TAG
         PRINT '(A, 4F12.8)', 'RESULT', DBLE(Z2), DIMAG(Z2),
     &      DBLE(P%V) * 3.0D0, S
      END IF
      CALL MPI_FINALIZE(IERR)
      END
