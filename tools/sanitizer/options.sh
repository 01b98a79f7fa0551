# The sanitizers' run-time options for a run of the sanitized programs,
# sourced by tools/test-all.sh and tools/fuzz.sh once they have set $top.
# Leaks of the libraries underneath (font caches and the like) are theirs.
# The sanitizers split their options at spaces, commas and colons, so the
# suppressions' path goes in quotes, of a kind it does not hold itself.
suppressions=$top/tools/sanitizer/lsan.supp
quote='"'
[[ "$suppressions" != *'"'* ]] || quote="'"
export LSAN_OPTIONS="suppressions=$quote$suppressions$quote:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
