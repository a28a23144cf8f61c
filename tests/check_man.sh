#!/usr/bin/env bash
# Renders the man page and fails on any warning, or if it does not show
# VERSION. Exits 77 without man.
#   check_man.sh PAGE VERSION
set -u
page=$1 version=$2
if ! command -v man > /dev/null; then
  echo "SKIPPED: no man on PATH"
  exit 77
fi
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> /dev/null)
grep -q 'EXIT STATUS' <<< "$rendered" || { echo "rendered page lacks EXIT STATUS"; exit 1; }
grep -q "beangen $version" <<< "$rendered" || { echo "rendered page lacks 'beangen $version'"; exit 1; }
