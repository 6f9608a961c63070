#!/bin/sh
# The game given as $1, copied beside assets whose rooms folder ($2) lacks the title room, stops
# with a failure exit status and a message naming that room on standard error, before it opens a
# window.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/assets/rooms"
cp "$1" "$dir/game"
for f in "$2"/*.tmj; do
    case "$(basename "$f")" in
        rm_title2.tmj) ;;
        *) cp "$f" "$dir/assets/rooms/" ;;
    esac
done
if err=$("$dir/game" 2>&1 >/dev/null); then
    echo "a missing title room gave exit status 0"
    exit 1
fi
case "$err" in
    *rm_title2*) exit 0 ;;
esac
echo "no message naming the room: $err"
exit 1
