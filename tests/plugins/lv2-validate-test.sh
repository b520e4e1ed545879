#!/usr/bin/env bash
# The built LV2 bundle's description, checked against the installed LV2 specifications with
# lv2_validate (Debian package lv2-dev): every error fails the test.
#
#   lv2-validate-test.sh <bundle.lv2>
set -uo pipefail

bundle="$1"

if ! command -v lv2_validate >/dev/null 2>&1 || ! command -v sord_validate >/dev/null 2>&1; then
    echo "SKIP: lv2_validate is not installed (Debian packages lv2-dev and sordi; run scripts/install-deps.sh)"
    exit 77
fi

output="$(lv2_validate "$bundle"/*.ttl 2>&1)"
status=$?
echo "$output"

if [ "$status" -ne 0 ] || ! grep -q '^Found 0 errors' <<<"$output"; then
    echo "FAIL: lv2_validate finds errors in $bundle" >&2
    exit 1
fi
