#!/usr/bin/env bash
# Checks the installed man page and bash completion of ostrel-graph against
# the tool itself: every option its --help lists is described in the man page
# and offered by the completion, and the completion offers the values --to
# takes. Usage: check_tool_share_files.sh TOOL MAN_PAGE COMPLETION
set -euo pipefail
tool=$1 man_page=$2 completion=$3
status=0
options=$("$tool" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || { echo "no options found in --help"; exit 1; }
for option in $options; do
  escaped=${option//-/\\\\-}
  grep -q -- "$escaped" "$man_page" || { echo "man page lacks $option"; status=1; }
done

# The completion, driven as bash drives it.
complete_words() {
  bash -c 'shopt -s extglob; source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
           _ostrel_graph; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
offered=$(complete_words ostrel-graph -)
for option in $options; do
  grep -qx -- "$option=\?" <<<"$offered" || { echo "completion lacks $option"; status=1; }
done
[ "$(complete_words ostrel-graph --to '' | sort | tr '\n' ' ')" = "dot graphml json " ] ||
  { echo "completion of --to is not json, dot, graphml"; status=1; }
exit $status
