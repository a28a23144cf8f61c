#!/usr/bin/env bash
# Renders the man page and fails on any warning. Exits 77 without man.
set -u
page=$1
if ! command -v man > /dev/null; then
  echo "SKIPPED: no man on PATH"
  exit 77
fi
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'EXIT STATUS' || {
  echo "rendered page lacks EXIT STATUS"; exit 1; }
