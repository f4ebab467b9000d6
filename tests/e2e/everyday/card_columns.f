*     Statements of an old card deck, with sequence numbers in the
*     card columns 73 to 80 of the lines inside the regions: the
*     compiler ignores them, and the copies of the statements in the
*     dispatchers and at the call sites leave them out.
c RESULT   36.00000000   72.00000000   10.00000000
      PROGRAM CARDS
      INCLUDE 'VexnorScript.h'
      INTEGER N
      PARAMETER (N = 8)
      INTEGER I, J
      DOUBLE PRECISION X(N), S, T, C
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
      C = 0.0D0
!Vexnor$ static select region start
!Vexnor$ name sel
!Vexnor$ pripro sub region start
      C = C + 10.0D0                                                    SEL00010
!Vexnor$ pripro sub region end
!Vexnor$ select sub region start
!Vexnor$ varied (KS) from 1 to 2
      S = 0.0D0                                                         SEL00020
      DO 20 I = 1, N                                                    SEL00030
         S = S + X(I)                                                   SEL00040
   20 CONTINUE                                                          SEL00050
      T = 2.0D0*S + 0.0D0*KS                                            SEL00060
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      S = SUM(X)                                                        SEL00070
      T = S +                                                           SEL00080
                                                                        SEL00090
     &    S                                                             SEL00100
!Vexnor$ select sub region end
!Vexnor$ static select region end
      IF (MYID .EQ. 0) PRINT '(A, 3F14.8)', 'RESULT', S, T, C
      CALL MPI_FINALIZE(IERR)
      END
