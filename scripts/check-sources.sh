#!/usr/bin/env bash
# Source rules that the compiler does not check.
# 1. The deterministic simulation path (platform/lockstep and sim/, without their tests and
#    benchmarks) holds no floating-point type. A display conversion that needs one is marked
#    on its line with "display-float".
# 2. The data model (sim/model, its tests included) includes no header of the libraries of the
#    rules above it (sim/combat, sim/flow, sim/abilities): those register hooks with it instead.
# 3. The abilities (sim/abilities, its tests included) include no header of the match flow
#    (sim/flow), which sits above them and registers its services with them.
# 4. Docs and comments describe this system in its own terms: no word of an earlier system it
#    might follow or copy, and no reference to the documents it was built from (see
#    check_prose below for the phrases). Code in backticks and fenced blocks is not prose.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
files=$(find platform/lockstep sim -type f \( -name '*.h' -o -name '*.cpp' \) -not -path '*/tests/*' -not -path '*/bench/*' 2>/dev/null || true)
if [ -n "$files" ]; then
  hits=$(grep -nwE 'float|double|long double|float_t|double_t' $files | grep -v 'display-float' || true)
  if [ -n "$hits" ]; then
    echo "floating-point types on the simulation path:"
    echo "$hits"
    status=1
  fi
fi
model=$(find sim/model -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null || true)
if [ -n "$model" ]; then
  hits=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]sim/(combat|flow|abilities)/' $model || true)
  if [ -n "$hits" ]; then
    echo "sim/model includes a header of a higher simulation library:"
    echo "$hits"
    status=1
  fi
fi
# 3. The rules' libraries stay acyclic: sim/combat includes neither sim/flow nor sim/abilities, and
#    sim/abilities does not include sim/flow (tests included); a lower one declares a hook instead.
check_layer() {
  local dir=$1 pattern=$2 what=$3
  local src
  src=$(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null || true)
  [ -n "$src" ] || return 0
  local found
  found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]sim/('"$pattern"')/' $src || true)
  if [ -n "$found" ]; then
    echo "$what"
    echo "$found"
    status=1
  fi
}
check_layer sim/combat 'flow|abilities' "sim/combat includes a header of a higher simulation library:"
check_layer sim/abilities 'flow' "sim/abilities includes a header of sim/flow:"

# The files of the checkout (tracked and new ones, without ignored ones; every file outside git).
tracked_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -type f -not -path './build*' -not -path './.git/*' | sed 's|^\./||'
  fi
}

# 4. Prose: every Markdown file, and the comments of C++, CMake and shell sources. For an object
#    copied from another, say "the source" (object, tree, frame), never the refused word.
check_prose() {
  local list
  list=$(tracked_files)
  local found
  found=$(printf '%s\n' "$list" | grep -E '(\.(md|h|hpp|cpp|cc|inl|cmake|sh)|CMakeLists\.txt|^\.ci/run)$' |
    perl -ne '
      chomp; my $file = $_; next unless -f $file;
      my $kind = $file =~ /\.md$/ ? "md" : $file =~ /\.(h|hpp|cpp|cc|inl)$/ ? "c" : "hash";
      open(my $in, "<", $file) or next;
      my ($block, $fence) = (0, 0);
      while (my $line = <$in>) {
        chomp $line;
        my $prose = "";
        if ($kind eq "md") {
          if ($line =~ /^\s*(```|~~~)/) { $fence = !$fence; next; }
          next if $fence;
          $prose = $line;
        } elsif ($kind eq "c") {
          my $code = $line;
          while (length $code) {
            if ($block) {
              if ($code =~ s{^(.*?)\*/}{}) { $prose .= " $1"; $block = 0; }
              else { $prose .= " $code"; $code = ""; }
              next;
            }
            $code =~ s/\x27(?:[^\x27\\]|\\.)\x27/ /g;
            $code =~ s/"(?:[^"\\]|\\.)*"/ /g;
            if ($code =~ m{^(.*?)(//|/\*)(.*)$}) {
              if ($2 eq "//") { $prose .= " $3"; $code = ""; }
              else { $block = 1; $code = $3; }
            } else { $code = ""; }
          }
        } else {
          my $code = $line;
          $code =~ s/\x27[^\x27]*\x27/ /g;
          $code =~ s/"(?:[^"\\]|\\.)*"/ /g;
          $prose = $1 if $code =~ /(?:^|\s)#(.*)$/;
        }
        $prose =~ s/`[^`]*`/ /g;
        if ($prose =~ /\b(originals?|originally|predecessors?|(?:earlier|previous|reference) implementations?|ported from)\b/i) {
          print "$file:$.: $line\n";
        }
      }
    ' || true)
  if [ -n "$found" ]; then
    echo "docs or comments speak of an earlier system or of the documents this one was built from"
    echo "(describe this system in its own terms; for a copied object say \"the source\"):"
    echo "$found"
    status=1
  fi
}
check_prose

# 5. A co_await stands in a plain statement, never inside a condition (if, switch, while) nor as
#    an operand of &&, || or ?:. g++ 12 miscompiles those forms: `if (co_await x)` crashes when
#    the coroutine resumes, and temporaries of such an expression are destroyed twice (docs/tasks.md
#    has the minimal case). Write `const bool ok = co_await x;` and test `ok` in the next statement.
check_co_await() {
  local list
  list=$(tracked_files)
  local found
  found=$(printf '%s\n' "$list" | grep -E '\.(h|hpp|cpp|cc|inl)$' | grep -v '^build' |
    perl -ne '
      chomp; my $file = $_; next unless -f $file;
      open(my $in, "<", $file) or next;
      my ($block, $text, @lines) = (0, "", ());
      # The code without comments and literals, statement by statement (a statement may span lines).
      while (my $line = <$in>) {
        my $code = $line;
        if ($block) { if ($code =~ s{^.*?\*/}{}) { $block = 0; } else { next; } }
        $code =~ s/\x27(?:[^\x27\\]|\\.)\x27/ /g;
        $code =~ s/"(?:[^"\\]|\\.)*"/ /g;
        $code =~ s{/\*.*?\*/}{ }g;
        $code =~ s{//.*$}{};
        if ($code =~ s{/\*.*$}{}) { $block = 1; }
        next unless $code =~ /\bco_await\b/;
        my $bad = 0;
        # Inside the parentheses of a condition.
        while ($code =~ /\b(if|switch|while)\s*\(/g) {
          my ($depth, $i, $cond) = (1, pos($code), "");
          while ($i < length($code) && $depth > 0) {
            my $c = substr($code, $i, 1);
            $depth++ if $c eq "(";
            $depth-- if $c eq ")";
            $cond .= $c if $depth > 0;
            $i++;
          }
          # An if with an init-statement: only the part after the last ";" is the condition.
          my $test = $cond;
          $test =~ s/^.*;//s;
          $bad = 1 if $test =~ /\bco_await\b/;
        }
        # An operand of &&, || or ?: (either side).
        $bad = 1 if $code =~ /(&&|\|\||\?)\s*[!(\s]*co_await\b/;
        $bad = 1 if $code =~ /\?[^;]*:\s*[(\s]*co_await\b/;
        # After the awaited expression, at its own depth (a ?: inside its argument is fine).
        while ($code =~ /\bco_await\b/g) {
          my ($depth, $i) = (0, pos($code));
          while ($i < length($code)) {
            my $c = substr($code, $i, 1);
            my $two = substr($code, $i, 2);
            last if $c eq ";" || $c eq "{" || $c eq "}";
            $depth++ if $c eq "(" || $c eq "[";
            if ($c eq ")" || $c eq "]") { last if $depth == 0; $depth--; }
            if ($depth == 0 && ($two eq "&&" || $two eq "||" || $c eq "?")) { $bad = 1; last; }
            $i++;
          }
        }
        print "$file:$.: $line" if $bad;
      }
    ' || true)
  if [ -n "$found" ]; then
    echo "co_await inside a condition or as an operand of &&, || or ?: (g++ 12 miscompiles it;"
    echo "await in a plain statement first, e.g. \"const bool ok = co_await x;\", then test the value):"
    echo "$found"
    status=1
  fi
}
check_co_await

# 6. A lambda written inside a co_await statement captures by reference, `this`, or names that one
#    of the five lines before declares as pointers. g++ 12 destroys such a lambda twice (docs/tasks.md):
#    a captured handle, shared pointer or string is released twice. Capture a pointer to a local
#    of the routine's frame instead, as the waits of the loading screens do.
check_co_await_captures() {
  local list
  list=$(tracked_files)
  local found
  found=$(printf '%s\n' "$list" | grep -E '\.(h|hpp|cpp|cc|inl)$' | grep -v '^build' | grep -v '^scripts/' |
    perl -ne '
      chomp; my $file = $_; next unless -f $file;
      open(my $in, "<", $file) or next;
      my @before;
      while (my $line = <$in>) {
        my $code = $line;
        $code =~ s/"(?:[^"\\]|\\.)*"/ /g;
        $code =~ s{//.*$}{};
        if ($code =~ /\bco_await\b(.*)$/) {
          my $rest = $1;
          while ($rest =~ /[(,]\s*\[([^\]]*)\]\s*(?:\(|\{|mutable)/g) {
            for my $cap (split /,/, $1) {
              $cap =~ s/^\s+|\s+$//g;
              next if $cap eq "" || $cap =~ /^&/ || $cap eq "this";
              my $ok = 0;
              if ($cap =~ /^\w+$/) {
                for my $b (@before) { $ok = 1 if $b =~ /\*\s*(?:const\s+)?\Q$cap\E\s*=/; }
              }
              print "$file:$.: $line" unless $ok;
            }
          }
        }
        push @before, $code;
        shift @before if @before > 5;
      }
    ' | sort -u || true)
  if [ -n "$found" ]; then
    echo "a lambda inside a co_await statement captures something with a destructor (g++ 12 destroys"
    echo "that lambda twice; capture a pointer to a local of the routine declared just before):"
    echo "$found"
    status=1
  fi
}
check_co_await_captures
[ $status -eq 0 ] && echo "source rules: ok"
exit $status
