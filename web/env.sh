# Sourced by the web scripts: where Debian's Emscripten keeps its cache and finds its helpers.
# Debian ships Emscripten with a frozen, read-only cache; the C and C++ runtimes it builds on first
# use go to a cache of our own, outside the checkout, so a clean clone reuses them.
QM_WEB_CACHE=${QM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quaymora/web}
QM_WEB_PREFIX=$QM_WEB_CACHE/prefix
export QM_WEB_CACHE QM_WEB_PREFIX
export EM_CACHE=$QM_WEB_CACHE/em-cache
export EM_CONFIG=$QM_WEB_CACHE/emscripten.cfg
mkdir -p "$EM_CACHE"
if [ ! -f "$EM_CONFIG" ] || [ /usr/share/emscripten/.emscripten -nt "$EM_CONFIG" ]; then
    { sed 's/^FROZEN_CACHE *= *True/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten
      echo
      echo "CACHE = '$EM_CACHE'"; } >"$EM_CONFIG.tmp" && mv "$EM_CONFIG.tmp" "$EM_CONFIG"
fi
# The optimiser is a Node.js script that needs Debian's acorn; a Node.js from elsewhere does not
# look in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten's own parallel work (the runtimes, the final link) follows the job cap.
export EMCC_CORES=${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}
