*     A routine in the style of the reference BLAS: DGEMVA computes
*     Y := ALPHA*A*X or Y := ALPHA*A**T*X for an M by N matrix A
*     declared A(LDA,*), with strides INCX and INCY, labelled DO loops,
*     LSAME and XERBLA.  Its product with A is written in two ways, a
*     column sweep and a row sweep, chosen before the program's own
*     work starts.  Both ways add the products of each element of Y in
*     the same order into a fresh Y, so without the translator, where
*     the directive lines are comments and both ways run in turn, the
*     program prints the same results.
      PROGRAM GEMVEX
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 300)
      DOUBLE PRECISION A(N,N), X(N), Y(N), Z(2*N)
      INTEGER I, J
      EXTERNAL DGEMVA
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 100
!Vexnor$ Vexnor_ENDTUNESIZE = 300
!Vexnor$ Vexnor_SAMPDIST = 100
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
      DO 20 J = 1, N
         X(J) = DBLE(MOD(3*J + MYID, 5)) / 2.0D0
         DO 10 I = 1, N
            A(I,J) = DBLE(MOD(I + 2*J, 8)) / 4.0D0
   10    CONTINUE
   20 CONTINUE
      CALL DGEMVA('N', N, N, 0.5D0, A, N, X, 1, Y, 1)
      WRITE (*, 9000) MYID, 'N', Y(1), Y(N)
      CALL DGEMVA('T', N - 1, N, 2.0D0, A, N, X, 1, Z, 2)
      WRITE (*, 9000) MYID, 'T', Z(1), Z(2*N - 1)
      CALL DGEMVA('N', -1, N, 1.0D0, A, N, X, 1, Y, 1)
      CALL MPI_FINALIZE(IERR)
 9000 FORMAT ('RESULT rank', I2, 2X, A, 2F20.8)
      END

      SUBROUTINE DGEMVA(TRANS, M, N, ALPHA, A, LDA, X, INCX, Y, INCY)
      DOUBLE PRECISION ALPHA
      INTEGER INCX, INCY, LDA, M, N
      CHARACTER TRANS
      DOUBLE PRECISION A(LDA,*), X(*), Y(*)
      DOUBLE PRECISION ZERO
      PARAMETER (ZERO = 0.0D+0)
      DOUBLE PRECISION TEMP
      INTEGER I, INFO, IX, IY, J, JX, JY, KX, KY, LENX, LENY
      LOGICAL LSAME
      EXTERNAL LSAME, XERBLA
      INTRINSIC MAX
*
*     Test the input parameters.
*
      INFO = 0
      IF (.NOT.LSAME(TRANS,'N') .AND. .NOT.LSAME(TRANS,'T')) THEN
          INFO = 1
      ELSE IF (M.LT.0) THEN
          INFO = 2
      ELSE IF (N.LT.0) THEN
          INFO = 3
      ELSE IF (LDA.LT.MAX(1,M)) THEN
          INFO = 6
      ELSE IF (INCX.EQ.0) THEN
          INFO = 8
      ELSE IF (INCY.EQ.0) THEN
          INFO = 10
      END IF
      IF (INFO.NE.0) THEN
          CALL XERBLA('DGEMVA', INFO)
          RETURN
      END IF
      IF ((M.EQ.0) .OR. (N.EQ.0)) RETURN
*
*     Set LENX and LENY, the lengths of X and Y, and their start points.
*
      IF (LSAME(TRANS,'N')) THEN
          LENX = N
          LENY = M
      ELSE
          LENX = M
          LENY = N
      END IF
      IF (INCX.GT.0) THEN
          KX = 1
      ELSE
          KX = 1 - (LENX-1)*INCX
      END IF
      IF (INCY.GT.0) THEN
          KY = 1
      ELSE
          KY = 1 - (LENY-1)*INCY
      END IF
*
      IF (LSAME(TRANS,'N')) THEN
*
*        Form  Y := ALPHA*A*X.
*
!Vexnor$ static select region start
!Vexnor$ name gemvn
!Vexnor$ setup sub region start
!Vexnor$           KX = 1
!Vexnor$           KY = 1
!Vexnor$           INCX = 1
!Vexnor$           INCY = 1
!Vexnor$           ALPHA = 0.5D0
!Vexnor$ setup sub region end
!Vexnor$ select sub region start
*        A column of A at a time.
          IY = KY
          DO 10 I = 1, M
              Y(IY) = ZERO
              IY = IY + INCY
   10     CONTINUE
          JX = KX
          DO 30 J = 1, N
              TEMP = X(JX)
              IY = KY
              DO 20 I = 1, M
                  Y(IY) = Y(IY) + TEMP*A(I,J)
                  IY = IY + INCY
   20         CONTINUE
              JX = JX + INCX
   30     CONTINUE
          IY = KY
          DO 40 I = 1, M
              Y(IY) = ALPHA*Y(IY)
              IY = IY + INCY
   40     CONTINUE
!Vexnor$ select sub region end
!Vexnor$ select sub region start
*        A row of A at a time.
          IY = KY
          DO 60 I = 1, M
              TEMP = ZERO
              JX = KX
              DO 50 J = 1, N
                  TEMP = TEMP + X(JX)*A(I,J)
                  JX = JX + INCX
   50         CONTINUE
              Y(IY) = ALPHA*TEMP
              IY = IY + INCY
   60     CONTINUE
!Vexnor$ select sub region end
!Vexnor$ static select region end
      ELSE
*
*        Form  Y := ALPHA*A**T*X.
*
          JY = KY
          DO 80 J = 1, N
              TEMP = ZERO
              IX = KX
              DO 70 I = 1, M
                  TEMP = TEMP + A(I,J)*X(IX)
                  IX = IX + INCX
   70         CONTINUE
              Y(JY) = ALPHA*TEMP
              JY = JY + INCY
   80     CONTINUE
      END IF
      RETURN
      END

      LOGICAL FUNCTION LSAME(CA, CB)
      CHARACTER CA, CB
      INTEGER INTA, INTB
      INTRINSIC ICHAR
      LSAME = CA .EQ. CB
      IF (LSAME) RETURN
      INTA = ICHAR(CA)
      INTB = ICHAR(CB)
      IF (INTA.GE.97 .AND. INTA.LE.122) INTA = INTA - 32
      IF (INTB.GE.97 .AND. INTB.LE.122) INTB = INTB - 32
      LSAME = INTA .EQ. INTB
      RETURN
      END

      SUBROUTINE XERBLA(SRNAME, INFO)
      CHARACTER*(*) SRNAME
      INTEGER INFO
      INCLUDE 'VexnorScript.h'
      WRITE (*, 9999) MYID, SRNAME, INFO
      RETURN
 9999 FORMAT ('RESULT rank', I2, 2X, 'XERBLA ', A, ' parameter', I3)
      END
