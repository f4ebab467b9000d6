*     A matrix-vector product in the style of the reference BLAS (the
*     argument checks and start indices of DGEMV, Reference-LAPACK
*     BLAS/SRC/dgemv.f v3.9.0), KMV(TRANS, M, N, ALPHA, A, LDA, X,
*     INCX, BETA, Y, INCY) with A(LDA,*), X(*) and Y(*), holding three
*     tuning regions: the start indices of X and Y (before execution,
*     three ways, one with a statement label), the columns of A*X (at
*     install time, the inner loop unrolled) and the dot products of
*     A**T*X (at run time, labelled loops).  KSCAL scales every INCX-th element of the first
*     M of X in a region whose setup block gives the tuning runs their
*     own M, ALPHA and INCX as directive lines, which the untranslated
*     program reads as comments; the region prints what it runs on.
      PROGRAM KMVRUN
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 48)
      DOUBLE PRECISION A(N,N), X(N), Y(N), Z(N)
      INTEGER I, J
      EXTERNAL KMV, KSCAL
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 16
!Vexnor$ Vexnor_ENDTUNESIZE = 48
!Vexnor$ Vexnor_SAMPDIST = 16
!Vexnor$ Vexnor_DEBUG = 1
!Vexnor$ call Vexnor_ATset(1, routines)
!Vexnor$ call Vexnor_ATexec(1, routines)
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
!Vexnor$ IF (MYID .EQ. 0) PRINT '(A)', 'TUNED'
!Vexnor$ call Vexnor_ATexec(3, routines)
      DO 10 J = 1, N
         X(J) = DBLE(MOD(7*J, 11)) / 8.0D0
         Y(J) = DBLE(J) / 16.0D0
         Z(J) = DBLE(J)
         DO 10 I = 1, N
            A(I,J) = DBLE(I + 2*J) / DBLE(N)
   10 CONTINUE
      CALL KMV('N', N, N, 1.5D0, A, N, X, 1, 0.5D0, Y, 1)
      CALL KMV('t', N - 8, N, 0.25D0, A, N, X, 1, 2.0D0, Y, 1)
      CALL KSCAL(N, N / 2, 0.5D0, Z, 1)
      IF (MYID .EQ. 0) WRITE (*, 9000) SUM(Y), Y(1), Y(N), SUM(Z)
      CALL MPI_FINALIZE(IERR)
 9000 FORMAT ('RESULT ', 4F20.8)
      END

      LOGICAL FUNCTION LSAME(CA,CB)
      CHARACTER CA,CB
      INTRINSIC ICHAR
      INTEGER INTA,INTB
      LSAME = CA .EQ. CB
      IF (LSAME) RETURN
      INTA = ICHAR(CA)
      INTB = ICHAR(CB)
      IF (INTA.GE.97 .AND. INTA.LE.122) INTA = INTA - 32
      IF (INTB.GE.97 .AND. INTB.LE.122) INTB = INTB - 32
      LSAME = INTA .EQ. INTB
      RETURN
      END

      SUBROUTINE KMV(TRANS,M,N,ALPHA,A,LDA,X,INCX,BETA,Y,INCY)
      DOUBLE PRECISION ALPHA,BETA
      INTEGER INCX,INCY,LDA,M,N
      CHARACTER TRANS
      DOUBLE PRECISION A(LDA,*),X(*),Y(*)
      DOUBLE PRECISION ONE,ZERO
      PARAMETER (ONE=1.0D+0,ZERO=0.0D+0)
      DOUBLE PRECISION TEMP
      INTEGER I,IX,IY,J,JX,JY,KX,KY,LENX,LENY,KB,KD
      LOGICAL LSAME
      EXTERNAL LSAME
      IF (.NOT.LSAME(TRANS,'N') .AND. .NOT.LSAME(TRANS,'T')) RETURN
      IF ((M.EQ.0) .OR. (N.EQ.0) .OR. (LDA.LT.MAX(1,M))) RETURN
      IF (LSAME(TRANS,'N')) THEN
          LENX = N
          LENY = M
      ELSE
          LENX = M
          LENY = N
      END IF
!Vexnor$ static select region start
!Vexnor$ name kstart
!Vexnor$ select sub region start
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
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (KB) from 1 to 2
      KX = KB - KB + 1
      IF (INCX.LT.0) KX = 1 - (LENX-1)*INCX
      KY = 1
      IF (INCY.GT.0) GO TO 5
      KY = 1 - (LENY-1)*INCY
    5 CONTINUE
!Vexnor$ select sub region end
!Vexnor$ static select region end
      IF (BETA.NE.ONE) THEN
          IY = KY
          DO 10 I = 1,LENY
              Y(IY) = BETA*Y(IY)
              IY = IY + INCY
   10     CONTINUE
      END IF
      IF (ALPHA.EQ.ZERO) RETURN
      IF (LSAME(TRANS,'N')) THEN
          JX = KX
!Vexnor$ install unroll (I) region start
!Vexnor$ name kcols
!Vexnor$ varied (I) from 1 to 3
          DO J = 1,N
              TEMP = ALPHA*X(JX)
              IY = KY
              DO I = 1,M
                  Y(IY) = Y(IY) + TEMP*A(I,J)
                  IY = IY + INCY
              END DO
              JX = JX + INCX
          END DO
!Vexnor$ install unroll (I) region end
      ELSE
          JY = KY
!Vexnor$ dynamic select region start
!Vexnor$ name kdots
!Vexnor$ varied (KD) from 1 to 2
          DO 60 J = 1,N
              TEMP = ZERO
              IX = KX
              DO 50 I = 1,M
                  TEMP = TEMP + A(I,J)*X(IX)
                  IX = IX + INCX
   50         CONTINUE
              Y(JY) = Y(JY) + ALPHA*TEMP + ZERO*KD
              JY = JY + INCY
   60     CONTINUE
!Vexnor$ dynamic select region end
      END IF
      RETURN
      END

      SUBROUTINE KSCAL(N,M,ALPHA,X,INCX)
      INTEGER N,M,INCX
      DOUBLE PRECISION ALPHA,X(*)
      INCLUDE 'VexnorScript.h'
      INTEGER I,IX,KS
!Vexnor$ install select region start
!Vexnor$ name kscal
!Vexnor$ varied (KS) from 1 to 2
!Vexnor$ setup sub region start
!Vexnor$       M = N / 4
!Vexnor$       ALPHA = 2.5D0
!Vexnor$       INCX = 2
!Vexnor$ setup sub region end
      IF (Vexnor_DEBUG.GE.1 .AND. MYID.EQ.0) THEN
          PRINT '(A,3I6,F8.3)', 'KSCAL', N, M, INCX, ALPHA
      END IF
      IX = 1
      DO 10 I = 1,M
          X(IX) = ALPHA*X(IX) + 0.0D0*KS
          IX = IX + INCX
   10 CONTINUE
!Vexnor$ install select region end
      RETURN
      END
