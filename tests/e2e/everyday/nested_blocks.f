*     Run-time regions nested in select regions, with pre- and
*     post-processing blocks of their own that hold labelled loops: the
*     blocks run once, at the nested call site, and every case of the
*     outer dispatcher that holds them gives them labels of its own.
c RESULT    9.00000000   16.00000000
c RESULT   20.00000000   24.00000000
      PROGRAM NESTED
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 4)
      INTEGER I
      DOUBLE PRECISION T, S, U, W(N), Y(N)
!Vexnor$ character*200 routines
      CALL MPI_INIT(IERR)
      CALL MPI_COMM_RANK(MPI_COMM_WORLD, MYID, IERR)
      CALL MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, IERR)
!Vexnor$ Vexnor_STARTTUNESIZE = 4
!Vexnor$ Vexnor_ENDTUNESIZE = 4
!Vexnor$ Vexnor_SAMPDIST = 1
!Vexnor$ Vexnor_DEBUG = 0
!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)
      T = 0.0D0
      S = 0.0D0
*     A run-time region directly in a varied select region.
!Vexnor$ static select region start
!Vexnor$ name outer
!Vexnor$ varied (KO) from 1 to 2
      S = S + 1.0D0 + 0.0D0*KO
!Vexnor$ dynamic select region start
!Vexnor$ name inner
!Vexnor$ pripro sub region start
      DO 30 I=1,N
   30 T=T+2.0D0
!Vexnor$ pripro sub region end
      S = S + T
!Vexnor$ postpro sub region start
      T = T * 2.0D0
!Vexnor$ postpro sub region end
!Vexnor$ dynamic select region end
!Vexnor$ static select region end
      IF (MYID .EQ. 0) PRINT '(A, 2F14.8)', 'RESULT', S, T
*     A run-time region in the first of two select sub regions, each
*     of which sets W, Y and U alike.
!Vexnor$ static select region start
!Vexnor$ name subs
!Vexnor$ select sub region start
!Vexnor$ varied (KS) from 1 to 2
!Vexnor$ dynamic select region start
!Vexnor$ name insub
!Vexnor$ pripro sub region start
      DO 40 I=1,N
   40 W(I)=2.0D0*I
!Vexnor$ pripro sub region end
      U = SUM(W)
!Vexnor$ postpro sub region start
      DO 50 I=1,N
   50 Y(I)=W(I)+1.0D0
!Vexnor$ postpro sub region end
!Vexnor$ dynamic select region end
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      DO 60 I=1,N
         W(I)=2.0D0*I
         Y(I)=W(I)+1.0D0
   60 CONTINUE
      U = SUM(W)
!Vexnor$ select sub region end
!Vexnor$ static select region end
      IF (MYID .EQ. 0) PRINT '(A, 2F14.8)', 'RESULT', U, SUM(Y)
      CALL MPI_FINALIZE(IERR)
      END
