#!/usr/bin/env bash
# The Node.js side's own tests (tools/engrave/*.test.mjs), on the Node.js the
# machine has.
set -euo pipefail
cd "$KX_ROOT/tools/engrave"
node --test ./*.test.mjs
