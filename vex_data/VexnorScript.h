!     VexnorScript.h: names shared by the generated tuning routines and
!     the user's program; include once in every program unit that uses
!     them, after IMPLICIT statements, before executable statements.
!     It brings in the MPI declarations of mpif.h: do not include
!     mpif.h a second time in the same program unit.
!     Laid out for both source forms, fixed and free: statements in
!     columns 7 to 72, "!" comments, and a continued line ends with "&"
!     in column 73 (past the fixed-form columns), its continuation line
!     beginning with "&" in column 6.
      include 'mpif.h'

!     Error argument of the MPI calls: local to each program unit.
      integer ierr

!     Set by the user's main program after MPI_INIT: the MPI process
!     number (MPI_COMM_RANK), the number of processes (MPI_COMM_SIZE),
!     the range and step of the tuned problem sizes and the print level
!     of the measurements.  Vexnor_DYNAMICTUNE switches run-time tuning
!     on and off (set by Vexnor_ATset and Vexnor_ATexec).
      integer myid
      integer Vexnor_NUMPROCS
      integer Vexnor_STARTTUNESIZE, Vexnor_ENDTUNESIZE
      integer Vexnor_SAMPDIST
      integer Vexnor_DEBUG
      logical Vexnor_DYNAMICTUNE
      common /VexnorShared/ myid, Vexnor_NUMPROCS,                      &
     &       Vexnor_STARTTUNESIZE, Vexnor_ENDTUNESIZE,                  &
     &       Vexnor_SAMPDIST, Vexnor_DEBUG, Vexnor_DYNAMICTUNE

!     Settings of the tuning drivers, which the translator reads from
!     the directive lines that set them when it writes the drivers;
!     declared here only so that the assignment such a directive leaves
!     in the program compiles (it changes nothing at run time).
      integer Vexnor_VERIFY, Vexnor_VERIFYDIGITS, Vexnor_REPEAT

!     Bounds of the least-squares fitting arrays: samples per fit,
!     polynomial order and number of cases.
      integer VexnorLSM_MAX_N, VexnorLSM_MAX_M, VexnorLSM_MAX_NPARM
      parameter (VexnorLSM_MAX_N = 512)
      parameter (VexnorLSM_MAX_M = 9)
      parameter (VexnorLSM_MAX_NPARM = 4096)
