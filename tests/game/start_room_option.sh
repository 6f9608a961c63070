#!/bin/sh
# The development option with an unknown room: the game given as $1 stops with a failure exit
# status and a message naming the room on standard error, before it opens a window.
if err=$("$1" --room rm_nope 2>&1 >/dev/null); then
    echo "an unknown room gave exit status 0"
    exit 1
fi
case "$err" in
    *rm_nope*) exit 0 ;;
esac
echo "no message naming the room: $err"
exit 1
