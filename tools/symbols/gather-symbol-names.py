#!/usr/bin/env python3
"""Lists every system symbol name the design documents use, one per line, sorted.

A name is a quoted token near the word "symbol" whose first segment is a symbol base word; other
quoted tokens there (text keys, kind words) are not symbols. Usage: gather-symbol-names.py DESIGN_DIR
"""
import pathlib
import re
import sys

# First segments of the platform's symbol names; text keys never start with one of these.
BASES = set("""
arrow arrowshape bell bird book bubble calendar camera checklist checkmark chevron circle cloud crown
cup dice display doc door drop dumbbell ellipsis envelope equal exclamationmark eye figure flag flame
folder gamecontroller gift globe hand hanger heart hourglass house info largecircle leaf lightbulb link
list lock macwindow magnifyingglass mappin mic minus moon music paintbrush pause pawprint pencil person
phone photo pin play plus rectangle scissors seal shippingbox slider sparkles speaker square star stop
stopwatch suitcase sun timer trophy tshirt umbrella wand waveform wifi wind xmark balloon brain
""".split())
NAME = re.compile(r'"([a-z0-9]+(?:\.[a-z0-9]+)*)"')
WINDOW = 300

def main() -> int:
    docs = pathlib.Path(sys.argv[1])
    names = set()
    for path in sorted(docs.glob("*.md")):
        text = path.read_text(encoding="utf-8")
        for anchor in re.finditer(r"[Ss]ymbol", text):
            window = text[anchor.start(): anchor.start() + WINDOW]
            for match in NAME.finditer(window):
                name = match.group(1)
                if name.split(".")[0] in BASES:
                    names.add(name)
    for name in sorted(names):
        print(name)
    return 0

if __name__ == "__main__":
    sys.exit(main())
