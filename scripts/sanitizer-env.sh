# Run-time options of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# for the instrumented builds. Sourced by test.sh --sanitize and scripts/fuzz.sh; by
# hand:  . scripts/sanitizer-env.sh && build-asan/bin/test_protocol
#
# SANITIZER_LOG_DIR (optional): every report goes to a file there (asan.PID,
# ubsan.PID) instead of stderr. test.sh uses it so that a report from a child
# process whose stderr a test swallows (fls-sim under SimProcess, fls-cli) is not
# lost: any file there fails the run.
#
# Qt is not instrumented. Our tests run clean with leak detection on and no
# suppressions; should a leak inside Qt ever need one, it goes to scripts/lsan.supp
# with a line saying why.
_fls_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
_fls_asan="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
_fls_ubsan="print_stacktrace=1:halt_on_error=1"
if [ -n "${SANITIZER_LOG_DIR:-}" ]; then
  mkdir -p "$SANITIZER_LOG_DIR"
  _fls_asan="$_fls_asan:log_path=$SANITIZER_LOG_DIR/asan"
  _fls_ubsan="$_fls_ubsan:log_path=$SANITIZER_LOG_DIR/ubsan"
fi
export ASAN_OPTIONS="$_fls_asan"
export UBSAN_OPTIONS="$_fls_ubsan"
export LSAN_OPTIONS="suppressions=$_fls_scripts/lsan.supp:print_suppressions=0"
unset _fls_scripts _fls_asan _fls_ubsan
