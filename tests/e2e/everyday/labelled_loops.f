*     Labelled DO loops in and around tuning regions: DGER from
*     Reference-LAPACK (BLAS/SRC/dger.f, v3.9.0) with its arrays declared
*     with the problem size, a before-execution region (two cases of the
*     same statements) around its labelled loop nests, and a routine
*     whose run-time region holds every kind of label reference, inside
*     a labelled loop.  Only the run-time region is tuned: the tuning
*     copies of DGER's increments would be undefined.  Expected output
*     (that of the untranslated program):
c RESULT   15.14206349    4.79166667    8.13125000
c RESULT    1.54999971
c RESULT  -36.00000000
      PROGRAM LABDO
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 8)
      DOUBLE PRECISION A(N,N), X(N), Y(N), S, T
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 8
!Vexnor$ Vexnor_ENDTUNESIZE = 8
!Vexnor$ Vexnor_SAMPDIST = 1
!Vexnor$ call Vexnor_ATexec(3, routines)
      DO 10 J = 1, N
         X(J) = 1.0D0 / DBLE(J)
         Y(J) = DBLE(J) / 2.0D0
         DO 10, I = 1, N
!Vexnor$ Vexnor_DEBUG = 0
   10 A(I,J) = DBLE(I) / DBLE(J + 2)
      CALL DGER(N, N, 2.0D0, X, 1, Y, 1, A, N)
      CALL DGER(N, N, 0.5D0, X, -1, Y, -1, A, N)
      K = 0
      DO 20 WHILE (K .LT. N)
         K = K + 1
   20 END DO
      T = 0.0D0
      DO 30 J = 1, K
         T = T + A(J,J)
   30 CONTINUE
      CALL LABELS(N, X, S)
      IF (MYID .EQ. 0) THEN
         WRITE (*, 900) T, A(N,1), A(1,N)
         WRITE (*, 900) S + A(2,3)
      END IF
      CALL LABELS(N, Y, S)
      IF (MYID .EQ. 0) WRITE (*, 900) S
      CALL MPI_FINALIZE(IERR)
  900 FORMAT ('RESULT', 3F14.8)
      END

      SUBROUTINE LABELS(N, X, S)
      INTEGER N
      DOUBLE PRECISION X(N), S
      INTEGER I, K, IGO
      CHARACTER*16 LINE
      S = 0.0D0
      DO 90 K = 1, 2
!Vexnor$ dynamic select region start
!Vexnor$ name labels
!Vexnor$ varied (KL) from 1 to 2
      I = 0
   10 I = I + 1
      IF (X(I) - 0.5D0) 20, 30, 30
   20 S = S + X(I)
      GO TO 40
   30 S = S - X(I)
   40 IF (I .LT. N) GO TO 10
      ASSIGN 50 TO IGO
      GO TO IGO, (50, 60)
   50 GO TO (60, 60), KL
   60 CONTINUE
      WRITE (LINE, 100) S
  100 FORMAT (F16.6)
      READ (LINE, 100, END=80, ERR=80) S
   80 CONTINUE
      DO 85, I = 1, N, 2
   85 S = S + 0.0D0*X(I)
!Vexnor$ dynamic select region end
   90 CONTINUE
      END

      SUBROUTINE DGER(M,N,ALPHA,X,INCX,Y,INCY,A,LDA)
      DOUBLE PRECISION ALPHA
      INTEGER INCX,INCY,LDA,M,N
      DOUBLE PRECISION A(N,N),X(N),Y(N)
      DOUBLE PRECISION ZERO
      PARAMETER (ZERO=0.0D+0)
      DOUBLE PRECISION TEMP
      INTEGER I,INFO,IX,J,JY,KX
      EXTERNAL XERBLA
      INTRINSIC MAX
      INFO = 0
      IF (M.LT.0) THEN
          INFO = 1
      ELSE IF (N.LT.0) THEN
          INFO = 2
      ELSE IF (INCX.EQ.0) THEN
          INFO = 5
      ELSE IF (INCY.EQ.0) THEN
          INFO = 7
      ELSE IF (LDA.LT.MAX(1,M)) THEN
          INFO = 9
      END IF
      IF (INFO.NE.0) THEN
          CALL XERBLA('DGER  ',INFO)
          RETURN
      END IF
      IF ((M.EQ.0) .OR. (N.EQ.0) .OR. (ALPHA.EQ.ZERO)) RETURN
      IF (INCY.GT.0) THEN
          JY = 1
      ELSE
          JY = 1 - (N-1)*INCY
      END IF
!Vexnor$ static select region start
!Vexnor$ name ger
!Vexnor$ varied (KK) from 1 to 2
      IF (INCX.EQ.1) THEN
          DO 20 J = 1,N
              IF (Y(JY).NE.ZERO) THEN
                  TEMP = ALPHA*Y(JY)
                  DO 10 I = 1,M
                      A(I,J) = A(I,J) + X(I)*TEMP
   10             CONTINUE
              END IF
              JY = JY + INCY
   20     CONTINUE
      ELSE
          IF (INCX.GT.0) THEN
              KX = 1
          ELSE
              KX = 1 - (M-1)*INCX
          END IF
          DO 40 J = 1,N
              IF (Y(JY).NE.ZERO) THEN
                  TEMP = ALPHA*Y(JY)
                  IX = KX
                  DO 30 I = 1,M
                      A(I,J) = A(I,J) + X(IX)*TEMP
                      IX = IX + INCX
   30             CONTINUE
              END IF
              JY = JY + INCY
   40     CONTINUE
      END IF
!Vexnor$ static select region end
      RETURN
      END

      SUBROUTINE XERBLA(SRNAME,INFO)
      CHARACTER*(*) SRNAME
      INTEGER INFO
      WRITE (*,FMT=9999) SRNAME, INFO
 9999 FORMAT (' ** On entry to ', A, ' parameter number ', I2)
      STOP
      END
