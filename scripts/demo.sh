#!/usr/bin/env bash
# Translates an annotated example, compiles the result with the README's
# command and runs it under MPI on two processes: its install-time and
# before-execution tuning run first, then its own work runs the chosen
# cases. Ends with the tuning report: the chosen case of every region at
# every problem size, its time and that of case 1, and where the files are.
set -euo pipefail
build=${1:-build}
example=${2:-examples/matvec.f}
folder=$(dirname "$example")
file=$(basename "$example")
name=${file%.*}
data=$(cd "$build" && pwd)/vex_data

echo "---- translating $example"
rm -rf "$folder/Vexnor"
if ! log=$("$build/vexnorscript" "$example"); then
  echo "$log"
  exit 1
fi
echo "wrote $folder/Vexnor/Vexnor_$file and the generated routines (log: $build/VexScriptLog.txt)"

echo "---- compiling in $folder/Vexnor"
cd "$folder/Vexnor"
compile=(mpif90 -fallow-argument-mismatch -I "$data" "Vexnor_$file" -o "$name")
echo "${compile[*]}"
"${compile[@]}"

echo "---- running: mpirun -np 2 ./$name"
OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 \
  mpirun --oversubscribe -np 2 "./$name"
cd "$OLDPWD"

echo "---- what the tuning chose"
"$build/vexnor_report" "$example"
