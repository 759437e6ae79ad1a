#!/usr/bin/env bash
# Times whole runs of murke on the generated benchmark files, to a file and to
# /dev/null, next to z80dasm on the same code bytes and next to cat of the same
# file, prints the medians, the ratios and the peak resident memory, and counts
# the system calls of a run on every file of ../shared/corpus (when it is
# there) and the generated ones; then times murke-as assembling the largest
# listing it can write back next to murke listing it and pasmo assembling the
# same instructions. It times copies of the two programs, as installing makes
# them, and installs no package.
#
#   bench/run.sh [BUILD_DIR]   (default build-bench; RUNS=200 ROUNDS=20 WARMUP=2)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build-bench}")
runs=${RUNS:-200}
rounds=${ROUNDS:-20}
warmup=${WARMUP:-2}

missing=()
command -v cmake >/dev/null || missing+=("cmake")
command -v hyperfine >/dev/null || missing+=("hyperfine")
command -v z80dasm >/dev/null || missing+=("z80dasm")
command -v strace >/dev/null || missing+=("strace")
command -v pasmo >/dev/null || missing+=("pasmo")
/usr/bin/time -f %M true >/dev/null 2>&1 || missing+=("time (GNU time as /usr/bin/time)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing: ${missing[*]}" >&2
  echo "on Debian: apt-get install cmake g++ ninja-build hyperfine z80dasm time strace pasmo" >&2
  exit 1
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DMURKE_BENCH=ON >/dev/null
cmake --build "$build_dir" --target murke murke-as make_bench_files >/dev/null

files="$build_dir/bench/files"
results="$build_dir/bench/results"
rm -rf "$results"
mkdir -p "$files" "$results" "$build_dir/bench/bin"
# The programs are timed as installed, copied, as cat is: here a program as
# the linker leaves it runs about 7% longer than a copy of the same bytes.
murke="$build_dir/bench/bin/murke"
murke_as="$build_dir/bench/bin/murke-as"
cp "$build_dir/murke" "$murke"
cp "$build_dir/murke-as" "$murke_as"
"$build_dir/bench/make_bench_files" "$files"
corpus=$(realpath -m "$source_dir/../shared/corpus")
[ -f "$corpus/V160_DEFF.CRL" ] && cp "$corpus/V160_DEFF.CRL" "$files/"
cd "$files"

echo
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores"
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
echo "compiler: $("$cxx" --version | head -1)"
echo "$(hyperfine --version), $(z80dasm -V 2>&1 | head -1)"
echo "timed runs per command: $runs, in $rounds rounds with $warmup warm-up runs each"

# Standard input is never a terminal, so murke reads no keys.
exec </dev/null

# bench NAME LABEL=COMMAND...: all the commands side by side, in ROUNDS
# hyperfine runs of RUNS / ROUNDS timed runs each, the order of the commands
# reversed every other round, so that a spell of load on the machine falls on
# all of them alike.
bench() {
  local name=$1
  shift
  local order=("$@") args r i
  for ((r = 1; r <= rounds; r++)); do
    args=()
    for c in "${order[@]}"; do args+=(-n "${c%%=*}" "${c#*=}"); done
    hyperfine -N --style basic --output=null --warmup "$warmup" --runs "$((runs / rounds))" \
      --export-json "$results/$name.$r.json" "${args[@]}" >"$results/$name.$r.txt" 2>&1
    local reversed=()
    for ((i = ${#order[@]} - 1; i >= 0; i--)); do reversed+=("${order[i]}"); done
    order=("${reversed[@]}")
  done
}

# median NAME LABEL: the median in milliseconds of all timed runs of LABEL.
median() {
  awk -v label="$2" '
    /"command":/ { split($0, q, "\""); command = q[4] }
    /"times":/ { inside = command == label; next }
    inside && /]/ { inside = 0 }
    inside { gsub(/[ ,]/, ""); print $0 * 1000 }' "$results/$1".*.json |
    sort -g | awk '{ t[NR] = $1 } END { printf "%.2f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# peak COMMAND...: the largest peak resident set size of 5 runs, in KiB.
peak() {
  local most=0 kib
  for _ in 1 2 3 4 5; do
    kib=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    [ "$kib" -gt "$most" ] && most=$kib
  done
  echo "$most"
}

# peak_of_both FILE: the peak of murke on FILE.CRL to a file and to /dev/null.
peak_of_both() {
  local a b
  a=$(peak "$murke" "$1.CRL" "$1.ASM")
  b=$(peak "$murke" "$1.CRL")
  echo $((a > b ? a : b))
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

z80dasm_style=(-g 0)
for f in TYPICAL LABELS SIZE; do
  bin=$(echo "$f" | tr 'A-Z' 'a-z').bin
  commands=(
    "murke-file=$murke $f.CRL $f.ASM"
    "murke-null=$murke $f.CRL"
    "z80dasm-file=z80dasm ${z80dasm_style[*]} -o $bin.asm $bin"
    "z80dasm-null=z80dasm ${z80dasm_style[*]} $bin")
  # The label worst case and the same code without relocation entries side by side.
  [ "$f" = LABELS ] && commands+=("noreloc-file=$murke NORELOC.CRL NORELOC.ASM" "noreloc-null=$murke NORELOC.CRL")
  bench "$f" "${commands[@]}"
done

echo
printf '%-8s %11s %11s %13s %13s %11s %11s %10s %12s\n' \
  file murke-file murke-null z80dasm-file z80dasm-null ratio-file ratio-null murke-KiB z80dasm-KiB
worst_ratio=0
worst_peak=0
for f in TYPICAL LABELS SIZE; do
  bin=$(echo "$f" | tr 'A-Z' 'a-z').bin
  mf=$(median "$f" murke-file); mn=$(median "$f" murke-null)
  zf=$(median "$f" z80dasm-file); zn=$(median "$f" z80dasm-null)
  rf=$(ratio "$mf" "$zf"); rn=$(ratio "$mn" "$zn")
  pm=$(peak_of_both "$f")
  pz=$(peak z80dasm "${z80dasm_style[@]}" "$bin")
  printf '%-8s %8s ms %8s ms %10s ms %10s ms %11s %11s %10s %12s\n' "$f" "$mf" "$mn" "$zf" "$zn" "$rf" "$rn" "$pm" "$pz"
  worst_ratio=$(awk -v a="$worst_ratio" -v b="$rf" -v c="$rn" 'BEGIN { m = a; if (b > m) m = b; if (c > m) m = c; print m }')
  [ "$pm" -gt "$worst_peak" ] && worst_peak=$pm
done
nf=$(median LABELS noreloc-file); nn=$(median LABELS noreloc-null)
pr=$(peak_of_both NORELOC)
[ "$pr" -gt "$worst_peak" ] && worst_peak=$pr
lf=$(ratio "$(median LABELS murke-file)" "$nf"); ln=$(ratio "$(median LABELS murke-null)" "$nn")
printf '%-8s %8s ms %8s ms %13s %13s %11s %11s %10s %12s\n' NORELOC "$nf" "$nn" - - - - "$pr" -

verdict() { if awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo held; else echo "NOT held"; fi; }
echo
worst_label=$(awk -v a="$lf" -v b="$ln" 'BEGIN { print (a > b ? a : b) }')
echo "label worst case / no relocation entries: $lf to a file, $ln to /dev/null (target <= 1.5: $(verdict "$worst_label" 1.5))"
echo "murke / z80dasm, worst of all files and outputs: $worst_ratio (target <= 1.0: $(verdict "$worst_ratio" 1.0))"
echo "peak resident memory of murke, largest: $worst_peak KiB (target < 4096 KiB: $(verdict "$worst_peak" 4095))"
# murke against cat of the same file, side by side in one hyperfine run per
# round: what a run costs beyond reading the file and starting a process.
cat_files=(LABELS SIZE)
[ -f V160_DEFF.CRL ] && cat_files+=(V160_DEFF)
echo
printf '%-10s %10s %10s %8s\n' file cat murke ratio
worst_cat=0
for f in "${cat_files[@]}"; do
  bench "cat-$f" "cat=cat $f.CRL" "murke=$murke $f.CRL"
  mc=$(median "cat-$f" cat); mm=$(median "cat-$f" murke); rc=$(ratio "$mm" "$mc")
  printf '%-10s %7s ms %7s ms %8s\n' "$f" "$mc" "$mm" "$rc"
  worst_cat=$(awk -v a="$worst_cat" -v b="$rc" 'BEGIN { print (b > a ? b : a) }')
done
echo "murke / cat of the same file, worst: $worst_cat (target <= 1.5: $(verdict "$worst_cat" 1.5))"

# calls ARGS...: the system calls of murke with ARGS, from strace's summary.
calls() {
  strace -f -c -o "$results/calls.txt" "$murke" "$@" >/dev/null 2>&1 || true
  awk '/ total$/ { print $4 }' "$results/calls.txt"
}
echo
version_calls=$(calls --version)
echo "system calls of murke --version: $version_calls"
printf '%-24s %8s %8s\n' file console file
most_calls=0
count_files=(TYPICAL.CRL LABELS.CRL NORELOC.CRL SIZE.CRL)
[ -d "$corpus" ] && count_files+=("$corpus"/*.CRL "$corpus"/built160/*.CRL)
for f in "${count_files[@]}"; do
  [ -f "$f" ] || continue
  cc=$(calls "$f"); cf=$(calls "$f" "$results/calls.asm")
  printf '%-24s %8s %8s\n' "${f#"$corpus"/}" "$cc" "$cf"
  for c in "$cc" "$cf"; do [ "$c" -gt "$most_calls" ] && most_calls=$c; done
done
beyond=$((most_calls - version_calls))
echo "most system calls of a run: $most_calls, $beyond beyond --version (target <= 60: $(verdict "$beyond" 60))"

# murke-as on the largest listing it can write back: LABELS (SIZE's modules
# end at byte 65536, past the end word of the directory). Against murke
# writing that listing with -E, and against pasmo on the same instruction
# lines: the FUNCTION, EXTERNAL, ENDFUNC and comment lines left out and each
# function's labels given a prefix of their own.
"$murke" LABELS.CRL LABELS.ASM -E -G >/dev/null 2>&1
awk '/^\tFUNCTION/ { n++; next } /^\tENDFUNC/ || /^\tEXTERNAL/ || /^\t;/ { next }
  { gsub(/Z[0-9][0-9][0-9][0-9]/, "F" n "&"); print }' LABELS.ASM | tr -d '\r\032' >labels.pasmo.asm
bench "assemble-LABELS" "murke-as=$murke_as LABELS.ASM -o AGAIN.CRL" "murke=$murke LABELS.CRL LABELS.ASM -E -G" \
  "pasmo=pasmo labels.pasmo.asm labels.pasmo.bin"
"$murke_as" LABELS.ASM --check LABELS.CRL >/dev/null || echo "murke-as: LABELS.ASM is not LABELS.CRL again" >&2
ma=$(median assemble-LABELS murke-as); mm=$(median assemble-LABELS murke); mp=$(median assemble-LABELS pasmo)
ram=$(ratio "$ma" "$mm"); rap=$(ratio "$ma" "$mp")
echo
printf '%-10s %10s %10s %10s %14s %14s
' file murke-as murke pasmo murke-as/murke murke-as/pasmo
printf '%-10s %7s ms %7s ms %7s ms %14s %14s
' LABELS "$ma" "$mm" "$mp" "$ram" "$rap"
echo "murke-as / murke listing it: $ram (target <= 1.0: $(verdict "$ram" 1.0)); murke-as / pasmo: $rap (target <= 1.0: $(verdict "$rap" 1.0))"

echo
echo "hyperfine results: $results"
