#!/usr/bin/env bash
# The program's translation catalogues, resources/translations/*.ts.
#
#   translations.sh update   brings the catalogues in line with the code:
#                            texts new in the code are added unfinished (the
#                            English catalogue takes the source text, which
#                            is English), texts gone from the code are
#                            dropped. Then translate the unfinished Chinese
#                            texts in orvane_zh_CN.ts and remove their
#                            type="unfinished".
#   translations.sh check    fails, naming them, when a text the code
#                            translates has no finished translation in a
#                            catalogue, or when the window shows a literal
#                            text without tr(), its log pane included
#                            (untranslated-texts.pl).
#                            Changes nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=${1:-}
catalogues=(resources/translations/orvane_en.ts resources/translations/orvane_zh_CN.ts)
sources=(app dialogs visualizer map project framework sdk)
# The folders of the code that builds the window, its panels and dialogs.
shown=(app dialogs visualizer)
# The libraries below the window: their log lines reach the window's log
# pane, what else they write does not.
logged=(project map framework sdk)

lupdate_bin=$(command -v lupdate || true)
if [ -z "$lupdate_bin" ] && [ -x /usr/lib/qt5/bin/lupdate ]; then
  lupdate_bin=/usr/lib/qt5/bin/lupdate
fi
if [ -z "$lupdate_bin" ]; then
  echo "translations.sh: lupdate is missing (Debian package qttools5-dev-tools)" >&2
  exit 2
fi

# lupdate over every source folder into the given catalogues. Without
# locations, so a catalogue changes only when the texts do. With the root as
# include folder, so a class in a namespace gets the context its tr() asks
# for at run time ("Tarnel::InfomationViewer").
scan() {
  QT_SELECT=qt5 "$lupdate_bin" -silent -locations none -no-obsolete -I "$root" "${sources[@]}" -ts "$@"
}

# English sources are their own English translation.
fill_english() {
  perl -0777 -pi -e 's{(<source>([^<]*)</source>(?:\s*<(?:extra)?comment>[^<]*</(?:extra)?comment>)*\s*)<translation type="unfinished">[^<]*</translation>}{$1<translation>$2</translation>}gs' "$1"
}

# Prints "catalogue: source text" for every message without a finished
# translation; the exit status says whether there was one.
unfinished() {
  perl -0777 -ne '
    my $missing = 0;
    while (m{<message[^>]*>(.*?)</message>}gs) {
      my $message = $1;
      my ($source) = $message =~ m{<source>(.*?)</source>}s;
      my ($attributes, $text) = $message =~ m{<translation([^>]*)>(.*?)</translation>}s;
      next unless defined $source;
      if (!defined $attributes || $attributes =~ /type="unfinished"/ || $text eq "") {
        $source =~ s/\n/\\n/g;
        print "$ARGV: \"$source\"\n";
        $missing = 1;
      }
    }
    exit($missing ? 0 : 1);
  ' "$1"
}

case $mode in
  update)
    scan "${catalogues[@]}"
    fill_english resources/translations/orvane_en.ts
    status=0
    for catalogue in "${catalogues[@]}"; do
      if unfinished "$catalogue"; then status=1; fi
    done
    if [ "$status" -ne 0 ]; then
      echo "Translate the texts above and mark them finished (remove type=\"unfinished\")."
    fi
    ;;
  check)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    copies=()
    for catalogue in "${catalogues[@]}"; do
      cp "$catalogue" "$work/"
      copies+=("$work/$(basename "$catalogue")")
    done
    scan "${copies[@]}"
    status=0
    for copy in "${copies[@]}"; do
      if missing=$(unfinished "$copy"); then
        echo "${missing//$work\//resources/translations/}"
        status=1
      fi
    done
    if [ "$status" -ne 0 ]; then
      echo "These texts of the code have no finished translation:" \
        "run 'bash scripts/translations.sh update', translate them in resources/translations/orvane_zh_CN.ts" \
        "and mark them finished." >&2
    fi
    if ! perl scripts/untranslated-texts.pl "${shown[@]}" --log-only "${logged[@]}"; then
      echo "The window shows these texts without tr(): pass them through tr() and translate them." >&2
      status=1
    fi
    if [ "$status" -ne 0 ]; then exit 1; fi
    echo "Every text the window shows goes through tr() and has a finished English and Chinese translation."
    ;;
  *)
    echo "usage: translations.sh update|check" >&2
    exit 2
    ;;
esac
