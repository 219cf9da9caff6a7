#!/bin/sh
# Installs the npm test peers (ws, socket.io) into folder $1 from the npm
# registry, once; later calls find them in place. Safe to run concurrently.
# Bounded: an install that has not ended within MOSAIC_NPM_INSTALL_SECONDS
# (no route to the registry, a registry that never answers) is stopped, one
# line says what is missing, and the exit status is 77, which the cases that
# need the peers take as a skip.
dir="$1"
bound="${MOSAIC_NPM_INSTALL_SECONDS:-180}"
missing="the npm peers (ws@8, socket.io@1.7.4) are not installed in $dir"
mkdir -p "$dir" || exit 1
exec 9>"$dir/.install.lock"
# Another caller's install ends within its own bound.
if ! flock -w $((bound + 15)) 9; then
    echo "install_npm.sh: $missing: another install held the lock past ${bound} s" >&2
    exit 77
fi
if [ -f "$dir/.installed" ]; then exit 0; fi
cd "$dir" || exit 1
[ -f package.json ] || echo '{"name":"mosaic-test-peers","private":true}' > package.json
timeout -k 5 "$bound" npm install --silent --no-audit --no-fund --fetch-retries=1 \
    ws@8 socketio1@npm:socket.io@1.7.4 >npm-install.log 2>&1
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "install_npm.sh: $missing: npm install did not end within ${bound} s (is the registry reachable?)" >&2
    exit 77
fi
if [ "$status" -ne 0 ]; then
    echo "install_npm.sh: $missing: npm install failed ($(tail -n 1 npm-install.log 2>/dev/null)); see $dir/npm-install.log" >&2
    exit 77
fi
touch .installed
