*     A program in the style of the reference BLAS: DSYMV from
*     Reference-LAPACK (BLAS/SRC/dsymv.f, v3.9.0) with its arrays
*     declared with the problem size N, called by a main program, with
*     LSAME and an XERBLA that writes through a FORMAT statement.  Two
*     tuning regions stand in DSYMV: a before-execution select region
*     whose two sub regions compute the start indices KX and KY with
*     labelled statements (the first once per value of a varied
*     parameter), and a run-time region around the labelled loop nest
*     of the upper triangle.  Untranslated, the directives are comments
*     and the program prints the same lines.
      PROGRAM BLASST
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 40)
      DOUBLE PRECISION A(N,N), X(N), Y(N), ALPHA, BETA, TOTAL
      EXTERNAL DSYMV
      INTRINSIC DBLE, MOD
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
!Vexnor$ call Vexnor_ATexec(3, routines)
      DO 10 J = 1, N
         X(J) = DBLE(MOD(7*J, 11)) / 8.0D0
         Y(J) = DBLE(J) / 16.0D0
         DO 10 I = 1, N
            A(I,J) = DBLE(I + J) / DBLE(N)
   10 CONTINUE
      ALPHA = 1.5D0
      BETA = 0.5D0
      DO 20 K = 1, 3
         CALL DSYMV('U', N, ALPHA, A, N, X, 1, BETA, Y, 1)
   20 CONTINUE
      CALL DSYMV('l', N, ALPHA, A, N, X, -1, BETA, Y, 1)
      CALL DSYMV('X', N, ALPHA, A, N, X, 1, BETA, Y, 1)
      TOTAL = 0.0D0
      DO 30 I = 1, N
         TOTAL = TOTAL + Y(I)
   30 CONTINUE
      IF (MYID .NE. 0) GO TO 40
      WRITE (*, 9000) TOTAL, Y(1), Y(N)
   40 CALL MPI_FINALIZE(IERR)
 9000 FORMAT ('RESULT ', 3F20.8)
      END

      LOGICAL FUNCTION LSAME(CA,CB)
      CHARACTER CA,CB
      INTRINSIC ICHAR
      INTEGER INTA,INTB,ZCODE
      LSAME = CA .EQ. CB
      IF (LSAME) RETURN
      ZCODE = ICHAR('Z')
      INTA = ICHAR(CA)
      INTB = ICHAR(CB)
      IF (INTA.GE.97 .AND. INTA.LE.122) INTA = INTA - 32
      IF (INTB.GE.97 .AND. INTB.LE.122) INTB = INTB - 32
      LSAME = INTA .EQ. INTB
      RETURN
      END

      SUBROUTINE XERBLA(SRNAME,INFO)
      INTEGER INFO
      CHARACTER*(*) SRNAME
      INCLUDE 'VexnorScript.h'
      IF (MYID .EQ. 0) WRITE (*,FMT=9999) SRNAME, INFO
      RETURN
 9999 FORMAT ('RESULT XERBLA ', A, ' parameter ', I2)
      END

      SUBROUTINE DSYMV(UPLO,N,ALPHA,A,LDA,X,INCX,BETA,Y,INCY)
      DOUBLE PRECISION ALPHA,BETA
      INTEGER INCX,INCY,LDA,N
      CHARACTER UPLO
      DOUBLE PRECISION A(N,N),X(N),Y(N)
      DOUBLE PRECISION ONE,ZERO
      PARAMETER (ONE=1.0D+0,ZERO=0.0D+0)
      DOUBLE PRECISION TEMP1,TEMP2
      INTEGER I,INFO,IX,IY,J,JX,JY,KX,KY
      LOGICAL LSAME
      EXTERNAL LSAME
      EXTERNAL XERBLA
      INTRINSIC MAX
      INFO = 0
      IF (.NOT.LSAME(UPLO,'U') .AND. .NOT.LSAME(UPLO,'L')) THEN
          INFO = 1
      ELSE IF (N.LT.0) THEN
          INFO = 2
      ELSE IF (LDA.LT.MAX(1,N)) THEN
          INFO = 5
      ELSE IF (INCX.EQ.0) THEN
          INFO = 7
      ELSE IF (INCY.EQ.0) THEN
          INFO = 10
      END IF
      IF (INFO.NE.0) THEN
          CALL XERBLA('DSYMV ',INFO)
          RETURN
      END IF
      IF ((N.EQ.0) .OR. ((ALPHA.EQ.ZERO).AND. (BETA.EQ.ONE))) RETURN
!Vexnor$ static select region start
!Vexnor$ name starts
!Vexnor$ select sub region start
!Vexnor$ varied (KB) from 1 to 2
      IF (INCX) 1, 1, 2
    1 KX = 1 - (N-1)*INCX
      GO TO 3
    2 KX = KB - KB + 1
    3 IF (INCY.GT.0) THEN
          KY = 1
      ELSE
          KY = 1 - (N-1)*INCY
      END IF
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      IF (LSAME(UPLO,'U') .OR. LSAME(UPLO,'L')) KX = 1
      IF (INCX.GT.0) GO TO 5
      KX = 1 - (N-1)*INCX
    5 KY = 1
      IF (INCY.GT.0) GO TO 6
      KY = 1 - (N-1)*INCY
    6 CONTINUE
!Vexnor$ select sub region end
!Vexnor$ static select region end
      IF (BETA.NE.ONE) THEN
          IF (INCY.EQ.1) THEN
              IF (BETA.EQ.ZERO) THEN
                  DO 10 I = 1,N
                      Y(I) = ZERO
   10             CONTINUE
              ELSE
                  DO 20 I = 1,N
                      Y(I) = BETA*Y(I)
   20             CONTINUE
              END IF
          ELSE
              IY = KY
              IF (BETA.EQ.ZERO) THEN
                  DO 30 I = 1,N
                      Y(IY) = ZERO
                      IY = IY + INCY
   30             CONTINUE
              ELSE
                  DO 40 I = 1,N
                      Y(IY) = BETA*Y(IY)
                      IY = IY + INCY
   40             CONTINUE
              END IF
          END IF
      END IF
      IF (ALPHA.EQ.ZERO) RETURN
      IF (LSAME(UPLO,'U')) THEN
          IF ((INCX.EQ.1) .AND. (INCY.EQ.1)) THEN
!Vexnor$ dynamic select region start
!Vexnor$ name upper
!Vexnor$ varied (KD) from 1 to 2
              DO 60 J = 1,N
                  TEMP1 = ALPHA*X(J)
                  TEMP2 = ZERO
                  DO 50 I = 1,J - 1
                      Y(I) = Y(I) + TEMP1*A(I,J)
                      TEMP2 = TEMP2 + A(I,J)*X(I)
   50             CONTINUE
                  Y(J) = Y(J) + TEMP1*A(J,J) + ALPHA*TEMP2*(KD/KD)
   60         CONTINUE
!Vexnor$ dynamic select region end
          ELSE
              JX = KX
              JY = KY
              DO 80 J = 1,N
                  TEMP1 = ALPHA*X(JX)
                  TEMP2 = ZERO
                  IX = KX
                  IY = KY
                  DO 70 I = 1,J - 1
                      Y(IY) = Y(IY) + TEMP1*A(I,J)
                      TEMP2 = TEMP2 + A(I,J)*X(IX)
                      IX = IX + INCX
                      IY = IY + INCY
   70             CONTINUE
                  Y(JY) = Y(JY) + TEMP1*A(J,J) + ALPHA*TEMP2
                  JX = JX + INCX
                  JY = JY + INCY
   80         CONTINUE
          END IF
      ELSE
          IF ((INCX.EQ.1) .AND. (INCY.EQ.1)) THEN
              DO 100 J = 1,N
                  TEMP1 = ALPHA*X(J)
                  TEMP2 = ZERO
                  Y(J) = Y(J) + TEMP1*A(J,J)
                  DO 90 I = J + 1,N
                      Y(I) = Y(I) + TEMP1*A(I,J)
                      TEMP2 = TEMP2 + A(I,J)*X(I)
   90             CONTINUE
                  Y(J) = Y(J) + ALPHA*TEMP2
  100         CONTINUE
          ELSE
              JX = KX
              JY = KY
              DO 120 J = 1,N
                  TEMP1 = ALPHA*X(JX)
                  TEMP2 = ZERO
                  Y(JY) = Y(JY) + TEMP1*A(J,J)
                  IX = JX
                  IY = JY
                  DO 110 I = J + 1,N
                      IX = IX + INCX
                      IY = IY + INCY
                      Y(IY) = Y(IY) + TEMP1*A(I,J)
                      TEMP2 = TEMP2 + A(I,J)*X(IX)
  110             CONTINUE
                  Y(JY) = Y(JY) + ALPHA*TEMP2
                  JX = JX + INCX
                  JY = JY + INCY
  120         CONTINUE
          END IF
      END IF
      RETURN
      END
