#!/usr/bin/env bash
# What the project uses outside its build comes from a package that scripts/setup installs (or
# from one that every Debian machine has: Essential or of required priority), itself or as one
# of their dependencies. Found on their own, not from a hand list:
#  - every program the shell scripts run (the walks and their helpers, the benchmarks' scripts,
#    scripts/, cmake/, .ci/): each script's simple commands are read (shell_commands.awk,
#    command_words.awk) and every word that is no shell builtin, keyword or function of the
#    scripts is looked up on PATH;
#  - every file or folder under /usr/share or /usr/lib that the scripts name (the X server's core
#    fonts, for one);
#  - every program the CMake files find (find_program), and every header, library and folder
#    they find or name as a cache path, as the build folder's cache has it;
#  - every program the game starts itself (posix_spawnp of a program name in its sources).
# Each is traced to its file's package with dpkg -S. The check fails naming each one whose
# package scripts/setup does not bring, and each program that is not on this machine at all.
# Usage: setup_lists_every_need.sh SOURCE_DIR [BUILD_DIR [SETUP_SCRIPT]]
set -euo pipefail
root=$(cd "$1" && pwd)
build=${2:-}
setup=${3:-$root/scripts/setup}
here=$(cd "$(dirname "$0")" && pwd)
problems=()

# ---- What the machine holds because of scripts/setup -------------------------------------------
# The installed packages reached from setup's list, and from the packages every Debian machine has,
# through Depends and Pre-Depends (setup installs without recommends); of alternatives the first
# one installed, a virtual package through its first installed provider.
mapfile -t listed < <(bash "$setup" --list)
[ ${#listed[@]} -gt 0 ] || { echo "$setup --list named no package" >&2; exit 1; }
brought=$(
  {
    printf 'root\t%s\n' "${listed[@]}"
    dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n'
  } | awk -F'\t' '
    function bare(p) { sub(/^[ \t]+/, "", p); sub(/[ \t(].*$/, "", p); sub(/:.*$/, "", p); return p }
    $1 == "root" { root[$2] = 1; next }
    $1 !~ /^ii/ { next }
    {
      installed[$2] = 1; deps[$2] = $6
      if ($3 == "yes" || $4 == "required") root[$2] = 1
      n = split($5, pv, ",")
      for (j = 1; j <= n; j++) { v = bare(pv[j]); if (v != "" && !(v in provider)) provider[v] = $2 }
    }
    END {
      for (p in root) { seen[p] = 1; queue[++last] = p }
      for (head = 1; head <= last; head++) {
        n = split(deps[queue[head]], clause, ",")
        for (j = 1; j <= n; j++) {
          m = split(clause[j], alt, "|")
          for (k = 1; k <= m; k++) {
            a = bare(alt[k])
            if (a == "") continue
            if (!(a in installed) && (a in provider)) a = provider[a]
            if (!(a in installed)) continue
            if (!(a in seen)) { seen[a] = 1; queue[++last] = a }
            break
          }
        }
      }
      for (p in seen) print p
    }')
declare -A brought_set
while read -r p; do brought_set[$p]=1; done <<<"$brought"
brings() { [ -n "${brought_set[$1]:-}" ]; }

# What is needed, as "PATH<TAB>WHO" lines: traced to packages at the end, with one dpkg -S.
needs=()
# Programs are looked up where Debian's packages put them: a copy under /usr/local is no
# package's, and a fresh machine has none.
system_path=/usr/sbin:/usr/bin:/sbin:/bin
# The program NAME, run by WHO; a link through the alternatives system counts as the program it
# ends at.
need_program() {
  local name=$1 who=$2 path
  path=$(PATH=$system_path command -v -- "$name" || true)
  if [ -z "$path" ] || [ "${path#/}" = "$path" ]; then
    problems+=("$name ($who) is not on this machine")
    return
  fi
  needs+=("$(readlink -f "$path")"$'\t'"$who")
}

# ---- Programs the shell scripts run -------------------------------------------------------------
mapfile -t scripts < <(
  find "$root" \( -path "$root/build" -o -path "$root/build-*" -o -path "$root/.git" \) -prune -o -type f \
    \( -name '*.sh' -o -path "$root/scripts/*" -o -path "$root/.ci/*" \) -print |
    while read -r f; do
      # Sourced helpers (*.sh) have no #! line.
      case $f in *.sh) echo "$f" ;; *) head -1 "$f" | grep -q '^#!.*\(ba\)\?sh' && echo "$f" ;; esac
    done | sort)
[ ${#scripts[@]} -gt 0 ] || { echo "no shell scripts under $root" >&2; exit 1; }
# Functions the scripts define (they source each other), and what bash itself answers.
mapfile -t own < <(cat "${scripts[@]}" | grep -oE '(^|[;{ ]|function +)[A-Za-z_][A-Za-z0-9_-]*\(\) *\{' |
  sed -E 's/^(function +|[;{ ])//; s/\(\).*//' | sort -u)
declare -A shell_word
for w in "${own[@]}" $(compgen -b) $(compgen -k); do shell_word[$w]=1; done
declare -A checked
for f in "${scripts[@]}"; do
  rel=${f#$root/}
  while read -r kind word; do
    [ -z "${shell_word[$word]:-}" ] || continue
    case $word in *'$'* | *=* | '' | [0-9]* | -*) continue ;; esac
    # The project's own programs are run by their paths.
    case $word in */*) [ "${word#/}" != "$word" ] || continue ;; esac
    if [ "$kind" = maybe ]; then PATH=$system_path command -v -- "$word" >/dev/null || continue; fi
    [ -z "${checked[$word]:-}" ] || continue
    checked[$word]=1
    need_program "$word" "run by $rel"
  done < <(awk -f "$here/shell_commands.awk" "$f" | awk -f "$here/command_words.awk")
done

# Files and folders of the system that the scripts name (fonts, data): absolute paths under /usr
# written out in them, outside comments.
while IFS= read -r path; do
  [ -n "${checked[$path]:-}" ] || { checked[$path]=1; needs+=("$path"$'\t'"named by the scripts"); }
done < <(cat "${scripts[@]}" | grep -v '^[[:space:]]*#' |
  grep -oE "(^|[[:space:]=\"'])/usr/(share|lib)/[A-Za-z0-9_.+/-]*[A-Za-z0-9_+-]" | sed -E "s/^[[:space:]=\"']//" | sort -u)

# ---- What the CMake files find ------------------------------------------------------------------
mapfile -t cmake_files < <(find "$root" \( -path "$root/build" -o -path "$root/build-*" -o -path "$root/.git" \) -prune \
  -o -type f \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)
while read -r name; do
  [ -n "${checked[$name]:-}" ] || { checked[$name]=1; need_program "$name" "found by the build"; }
done < <(cat "${cmake_files[@]}" | grep -oE 'find_program\( *[A-Za-z0-9_]+ +(NAMES +)?[^ )]+' | awk '{ print $NF }' | sort -u)
if [ -n "$build" ]; then
  cache=$build/CMakeCache.txt
  [ -f "$cache" ] || { echo "no CMake cache in $build" >&2; exit 1; }
  # find_path VAR NAME: the file NAME in the folder found; find_library: the file; a cache path
  # set by the project: the folder.
  while read -r kind var name; do
    value=$(grep -m1 "^$var:[A-Z]*=" "$cache" | sed 's/^[^=]*=//' || true)
    case $value in /*) ;; *) continue ;; esac
    case $kind in
      find_path) needs+=("$value/$name"$'\t'"$var of the build") ;;
      *) needs+=("$value"$'\t'"$var of the build") ;;
    esac
  done < <(cat "${cmake_files[@]}" | sed -nE \
    -e 's/.*(find_path)\( *([A-Za-z0-9_]+) +(NAMES +)?([^ )]+).*/\1 \2 \4/p' \
    -e 's/.*(find_library)\( *([A-Za-z0-9_]+) .*/\1 \2 -/p' \
    -e 's/.*set\( *([A-Za-z0-9_]+) +\/[^ ]+ +CACHE +(FILE)?PATH.*/cache \1 -/p' | sort -u)
fi

# ---- Programs the game starts -------------------------------------------------------------------
while read -r name; do
  [ -n "${checked[$name]:-}" ] || { checked[$name]=1; need_program "$name" "started by the game"; }
done < <(grep -rhoE 'posix_spawnp\([^,]*, *"[^"]+"' --include='*.cpp' "$root/platform" "$root/core" |
  sed -E 's/.*"([^"]+)"$/\1/' | sort -u)

# ---- Their packages ------------------------------------------------------------------------------
# dpkg recorded some files under /bin and /lib before usrmerge moved them under /usr: each path is
# asked for as it is and without /usr. A folder may belong to several packages; one brought is
# enough.
declare -A owner
while IFS= read -r line; do
  case $line in 'diversion by'*) continue ;; esac
  path=${line##*: }
  pkgs=${line%: *}
  # "a:amd64, b" -> " a b"
  pkgs=" ${pkgs//,/}"
  for p in $pkgs; do owner[$path]="${owner[$path]:-} ${p%%:*}"; done
  case $path in /usr/*) ;; *) owner[/usr$path]="${owner[/usr$path]:-} ${owner[$path]}" ;; esac
done < <(
  for n in "${needs[@]}"; do
    p=${n%%$'\t'*}
    printf '%s\n' "$p"
    case $p in /usr/*) printf '%s\n' "${p#/usr}" ;; esac
  done | sort -u | xargs -d '\n' dpkg -S 2>/dev/null || true)
for n in "${needs[@]}"; do
  path=${n%%$'\t'*}
  who=${n#*$'\t'}
  pkgs=${owner[$path]:-}
  if [ -z "${pkgs// /}" ]; then
    problems+=("$path ($who) belongs to no package")
    continue
  fi
  ok=
  for p in $pkgs; do brings "$p" && { ok=1; break; }; done
  [ -n "$ok" ] || problems+=("$path ($who) comes from $(echo $pkgs | sed 's/ / or /g'), which scripts/setup does not install")
done

if [ ${#problems[@]} -gt 0 ]; then
  printf 'scripts/setup misses what this needs: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "scripts/setup brings all ${#checked[@]} programs and files that ${#scripts[@]} scripts, the build and the game use"
