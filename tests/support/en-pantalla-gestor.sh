#!/bin/sh
# Runs a test executable on the display with a window manager that scripts/test starts for the
# tests of the focus (ZAFRE_DISPLAY_GESTOR). Without it the executable runs on DISPLAY, where its
# tests say that they find no window manager.
if [ -n "${ZAFRE_DISPLAY_GESTOR:-}" ]; then
  DISPLAY=$ZAFRE_DISPLAY_GESTOR
  export DISPLAY
fi
exec "$@"
