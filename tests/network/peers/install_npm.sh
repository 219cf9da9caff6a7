#!/bin/sh
# Installs the npm test peers (ws, socket.io) into folder $1 from the npm
# registry, once; later calls find them in place. Safe to run concurrently.
set -e
dir="$1"
mkdir -p "$dir"
exec 9>"$dir/.install.lock"
flock 9
if [ -f "$dir/.installed" ]; then exit 0; fi
cd "$dir"
[ -f package.json ] || echo '{"name":"mosaic-test-peers","private":true}' > package.json
npm install --silent --no-audit --no-fund ws@8 socketio1@npm:socket.io@1.7.4 >/dev/null 2>&1
touch .installed
