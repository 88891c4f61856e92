#!/usr/bin/env python3
"""Draws the named spot illustrations: one flat style, palette colours of the light scheme (the view
kit swaps each for its dark value). Writes PalvineKit/ViewKit/Resources/illustrations/<name>.svg.
Run from the repository root."""
import pathlib

INK, MUTED, CARD, CANVAS, SOFT, LINE = "#281D2B", "#756C78", "#FFFFFF", "#F5EEE7", "#F1E9E2", "#E3D6CC"
BLUSH, ROSE, PEACH, CREAM, MINT, PAPER = "#F8E4DC", "#FFE7E2", "#FFE4DD", "#FFF1DC", "#E3F5EC", "#FFFAF5"
RED, CORAL, CLAY, GOLD, GREEN, RUST = "#C74738", "#FF6555", "#B5523F", "#8A5A12", "#23825A", "#9C4436"

S = f'stroke="{INK}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"'
T = f'stroke="{INK}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round" fill="none"'
D = f'stroke="{MUTED}" stroke-width="3" stroke-dasharray="6 6" stroke-linecap="round" fill="none"'

def heart(cx, cy, r, fill=CORAL):
    return (f'<path d="M{cx} {cy + r} C{cx - 2.2 * r} {cy - 0.2 * r} {cx - r} {cy - 1.6 * r} {cx} {cy - 0.6 * r} '
            f'C{cx + r} {cy - 1.6 * r} {cx + 2.2 * r} {cy - 0.2 * r} {cx} {cy + r}Z" fill="{fill}" {S}/>')

def star(cx, cy, r, fill=GOLD):
    return (f'<path d="M{cx} {cy - r} L{cx + r * 0.28} {cy - r * 0.28} L{cx + r} {cy} L{cx + r * 0.28} {cy + r * 0.28} '
            f'L{cx} {cy + r} L{cx - r * 0.28} {cy + r * 0.28} L{cx - r} {cy} L{cx - r * 0.28} {cy - r * 0.28}Z" fill="{fill}"/>')

def photo(x, y, w, h, tilt=0):
    return (f'<g transform="rotate({tilt} {x + w / 2} {y + h / 2})"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{CARD}" {S}/>'
            f'<path d="M{x + 6} {y + h - 8} L{x + w * 0.4} {y + h * 0.45} L{x + w * 0.6} {y + h * 0.65} L{x + w * 0.72} {y + h * 0.52} L{x + w - 6} {y + h - 8}Z" fill="{GREEN}"/>'
            f'<circle cx="{x + w * 0.72}" cy="{y + h * 0.28}" r="{min(w, h) * 0.09}" fill="{GOLD}"/></g>')

MOTIFS = {
    "wardrobe": (BLUSH, f'<path d="M60 30 a7 7 0 1 1 7 7 v4 L92 58 H28 L53 41" {T}/><path d="M38 62 L50 56 H70 L82 62 L90 74 L80 78 V94 H40 V78 L30 74Z" fill="{CORAL}" {S}/>'),
    "learn": (CREAM, f'<path d="M24 40 Q42 32 60 40 V90 Q42 82 24 90Z" fill="{CARD}" {S}/><path d="M96 40 Q78 32 60 40 V90 Q78 82 96 90Z" fill="{CARD}" {S}/><path d="M32 52 H50 M32 62 H50 M70 52 H88 M70 62 H88" {T}/>' + star(92, 28, 9)),
    "games": (ROSE, f'<rect x="22" y="44" width="76" height="40" rx="20" fill="{CORAL}" {S}/><path d="M42 56 V72 M34 64 H50" stroke="{CARD}" stroke-width="5" stroke-linecap="round"/><circle cx="76" cy="58" r="5" fill="{CARD}"/><circle cx="86" cy="68" r="5" fill="{GOLD}"/>'),
    "photo": (MINT, photo(26, 32, 68, 56)),
    "voice": (PEACH, f'<rect x="46" y="24" width="28" height="48" rx="14" fill="{RED}" {S}/><path d="M36 62 a24 24 0 0 0 48 0 M60 86 V96 M48 96 H72" {T}/>'),
    "today": (BLUSH, f'<rect x="28" y="30" width="64" height="62" rx="10" fill="{CARD}" {S}/><path d="M28 50 H92" {T}/><path d="M30 32 H90 V48 H30Z" fill="{RED}"/><path d="M44 24 V36 M76 24 V36" {T}/><circle cx="60" cy="70" r="9" fill="{CORAL}"/>'),
    "together": (PEACH, f'<circle cx="46" cy="58" r="20" fill="{CORAL}" {S}/><circle cx="74" cy="58" r="20" fill="{GOLD}" {S}/>' + heart(60, 30, 7, RED)),
    "memories": (CREAM, photo(24, 40, 52, 44, -10) + photo(46, 30, 52, 44, 8)),
    "workspace": (SOFT, f'<rect x="28" y="34" width="64" height="42" rx="6" fill="{CARD}" {S}/><path d="M20 86 H100 L94 78 H26Z" fill="{CLAY}" {S}/><path d="M38 48 H70 M38 58 H60" {T}/>'),
    "preparing": (CREAM, f'<path d="M38 26 H82 M38 94 H82 M42 26 Q42 52 60 60 Q78 52 78 26 M42 94 Q42 68 60 60 Q78 68 78 94" fill="{CARD}" {S}/><path d="M48 88 Q60 74 72 88Z" fill="{GOLD}"/>'),
    "room": (BLUSH, f'<path d="M26 58 L60 30 L94 58" {T}/><path d="M34 54 V92 H86 V54" fill="{CARD}" {S}/><rect x="52" y="66" width="16" height="26" rx="3" fill="{CORAL}" {S}/>'),
    "goodnight": (SOFT, f'<path d="M70 28 A30 30 0 1 0 92 72 A24 24 0 1 1 70 28Z" fill="{GOLD}" {S}/>' + star(34, 34, 8, CORAL) + star(88, 40, 6, GOLD)),
    "gifts": (ROSE, f'<rect x="30" y="52" width="60" height="40" rx="4" fill="{CORAL}" {S}/><rect x="26" y="42" width="68" height="14" rx="3" fill="{RED}" {S}/><path d="M60 42 V92" stroke="{GOLD}" stroke-width="6"/><path d="M60 42 Q44 24 40 36 Q40 44 60 42 Q76 24 80 36 Q80 44 60 42" {T}/>'),
    "plaza": (MINT, f'<path d="M26 50 L34 32 H86 L94 50Z" fill="{CORAL}" {S}/><path d="M30 50 V90 H90 V50" fill="{CARD}" {S}/><rect x="50" y="64" width="20" height="26" fill="{GREEN}" {S}/><path d="M42 32 L38 50 M60 32 V50 M78 32 L82 50" {T}/>'),
    "membership": (CREAM, f'<path d="M28 80 L24 40 L44 56 L60 32 L76 56 L96 40 L92 80Z" fill="{GOLD}" {S}/><path d="M28 88 H92" {T}/><circle cx="60" cy="64" r="5" fill="{CORAL}"/>'),
    "focus": (ROSE, f'<circle cx="60" cy="60" r="32" fill="{CARD}" {S}/><circle cx="60" cy="60" r="20" fill="{CORAL}" {S}/><circle cx="60" cy="60" r="8" fill="{RED}"/>'),
    "timer": (PEACH, f'<circle cx="60" cy="64" r="30" fill="{CARD}" {S}/><path d="M52 26 H68 M60 26 V34 M60 64 L72 52" {T}/><path d="M60 64 L60 40 A24 24 0 0 1 80 52Z" fill="{CORAL}"/>'),
    "breathing": (MINT, f'<circle cx="60" cy="60" r="34" fill="{CARD}" stroke="{GREEN}" stroke-width="3"/><circle cx="60" cy="60" r="22" fill="{MINT}" stroke="{GREEN}" stroke-width="3"/><circle cx="60" cy="60" r="10" fill="{GREEN}"/>'),
    "weather": (CREAM, f'<circle cx="48" cy="46" r="16" fill="{GOLD}" {S}/><path d="M40 88 H84 a14 14 0 0 0 0 -28 a20 20 0 0 0 -38 4 a12 12 0 0 0 -6 24Z" fill="{CARD}" {S}/>'),
    "camera": (BLUSH, f'<rect x="22" y="40" width="76" height="50" rx="10" fill="{CLAY}" {S}/><path d="M44 40 L50 30 H70 L76 40" fill="{CLAY}" {S}/><circle cx="60" cy="64" r="16" fill="{CARD}" {S}/><circle cx="60" cy="64" r="7" fill="{INK}"/>'),
    "profile": (PEACH, f'<circle cx="60" cy="60" r="34" fill="{CARD}" {S}/><circle cx="60" cy="52" r="12" fill="{CORAL}" {S}/><path d="M38 84 Q60 60 82 84" fill="{CORAL}" {S}/>'),
    "moments": (ROSE, star(60, 58, 26, CORAL) + star(30, 32, 9, GOLD) + star(92, 86, 8, GOLD) + f'<circle cx="90" cy="32" r="5" fill="{RED}"/>'),
    "creations": (CREAM, f'<path d="M30 80 Q24 40 60 32 Q96 26 94 60 Q92 78 76 72 Q64 68 62 80 Q60 94 44 92 Q32 90 30 80Z" fill="{CARD}" {S}/><circle cx="48" cy="50" r="6" fill="{RED}"/><circle cx="66" cy="44" r="6" fill="{GOLD}"/><circle cx="80" cy="56" r="6" fill="{GREEN}"/><circle cx="44" cy="72" r="6" fill="{CORAL}"/>'),
    "playbook": (SOFT, f'<rect x="34" y="28" width="52" height="66" rx="6" fill="{CARD}" {S}/><rect x="48" y="22" width="24" height="12" rx="4" fill="{CLAY}" {S}/><path d="M44 50 l5 5 l9 -10 M64 52 H76 M44 70 l5 5 l9 -10 M64 72 H76" {T}/>'),
    "pose": (PEACH, f'<circle cx="60" cy="30" r="9" fill="{CORAL}" {S}/><path d="M60 40 V68 M60 68 L46 92 M60 68 L74 92 M60 48 L38 32 M60 48 L82 32" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'),
    "account": (BLUSH, f'<rect x="22" y="36" width="76" height="50" rx="8" fill="{CARD}" {S}/><circle cx="44" cy="58" r="9" fill="{CORAL}"/><path d="M34 76 Q44 66 54 76" fill="{CORAL}"/><path d="M64 52 H88 M64 62 H84 M64 72 H78" {T}/>'),
    "export": (MINT, f'<path d="M30 56 H46 M74 56 H90 V92 H30Z" fill="{CARD}" {S}/><path d="M60 76 V28 M46 42 L60 28 L74 42" stroke="{GREEN}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" fill="none"/>'),
    "reminders": (CREAM, f'<path d="M36 80 Q40 72 40 58 a20 20 0 0 1 40 0 Q80 72 84 80Z" fill="{GOLD}" {S}/><path d="M52 86 a8 8 0 0 0 16 0 M60 30 V36" {T}/>'),
    "sound": (ROSE, f'<path d="M28 50 H42 L60 34 V86 L42 70 H28Z" fill="{CORAL}" {S}/><path d="M72 48 Q80 60 72 72 M82 40 Q96 60 82 80" {T}/>'),
    "offline": (SOFT, f'<path d="M36 84 H84 a16 16 0 0 0 0 -32 a24 24 0 0 0 -46 6 a13 13 0 0 0 -2 26Z" fill="{CARD}" {S}/><path d="M30 30 L92 92" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'),
    "desktop-companion": (PEACH, f'<rect x="22" y="28" width="76" height="52" rx="6" fill="{CARD}" {S}/><path d="M50 92 H70 M60 80 V92" {T}/><circle cx="60" cy="56" r="14" fill="{CORAL}" {S}/><circle cx="55" cy="54" r="2" fill="{INK}"/><circle cx="65" cy="54" r="2" fill="{INK}"/><path d="M48 44 L50 36 L56 42 M72 44 L70 36 L64 42" fill="{CORAL}" {S}/>'),
    "skills-empty": (SOFT, f'<circle cx="60" cy="60" r="30" {D}/><path d="M60 48 V72 M48 60 H72" stroke="{CORAL}" stroke-width="5" stroke-linecap="round"/>'),
    "teach": (MINT, f'<rect x="22" y="30" width="76" height="50" rx="4" fill="{GREEN}" {S}/><path d="M34 46 Q44 38 52 48 T70 46 M34 62 H60" stroke="{CARD}" stroke-width="3" stroke-linecap="round" fill="none"/><path d="M44 80 L38 94 M76 80 L82 94" {T}/>'),
    "goodnight-breath": (SOFT, f'<circle cx="60" cy="64" r="30" fill="none" stroke="{MUTED}" stroke-width="3"/><circle cx="60" cy="64" r="18" fill="{BLUSH}" stroke="{MUTED}" stroke-width="3"/><path d="M66 22 A14 14 0 1 0 80 38 A11 11 0 1 1 66 22Z" fill="{GOLD}" {S}/>'),
    "photo-board": (CREAM, f'<rect x="18" y="24" width="84" height="72" rx="6" fill="{CLAY}" {S}/>' + photo(28, 34, 30, 26, -6) + photo(62, 40, 30, 26, 5) + photo(38, 64, 30, 24, 3) + f'<circle cx="43" cy="36" r="3" fill="{RED}"/><circle cx="77" cy="42" r="3" fill="{RED}"/>'),
    "connect-four": (ROSE, f'<rect x="24" y="30" width="72" height="60" rx="8" fill="{CLAY}" {S}/>' + ''.join(f'<circle cx="{38 + 15 * c}" cy="{44 + 15 * r}" r="5.5" fill="{[CARD, CORAL, GOLD][(r * 4 + c) % 3]}"/>' for r in range(3) for c in range(4))),
    "memory-match": (BLUSH, f'<rect x="24" y="34" width="34" height="50" rx="6" fill="{CARD}" {S} transform="rotate(-8 41 59)"/><rect x="62" y="34" width="34" height="50" rx="6" fill="{CARD}" {S} transform="rotate(8 79 59)"/>' + heart(41, 58, 7) + heart(79, 58, 7)),
    "voice-call": (MINT, f'<path d="M38 30 L50 30 L56 46 L48 52 Q54 66 68 72 L74 64 L90 70 V82 Q90 90 80 90 Q36 86 30 40 Q30 30 38 30Z" fill="{GREEN}" {S}/><path d="M70 32 Q84 36 88 50 M70 44 Q76 46 78 52" {T}/>'),
    "own-voice": (PEACH, f'<rect x="40" y="26" width="26" height="44" rx="13" fill="{RED}" {S}/><path d="M32 58 a21 21 0 0 0 42 0 M53 80 V92" {T}/>' + heart(84, 40, 8)),
    "daily-tools": (CREAM, f'<rect x="22" y="48" width="76" height="42" rx="6" fill="{CLAY}" {S}/><path d="M46 48 V38 H74 V48 M22 64 H98" {T}/><rect x="54" y="60" width="12" height="10" rx="2" fill="{GOLD}" {S}/>'),
    "empty-companions": (SOFT, f'<circle cx="60" cy="68" r="16" {D}/><circle cx="38" cy="46" r="8" {D}/><circle cx="54" cy="34" r="8" {D}/><circle cx="70" cy="34" r="8" {D}/><circle cx="86" cy="46" r="8" {D}/>'),
    "empty-memories": (SOFT, f'<rect x="28" y="30" width="64" height="60" rx="8" {D}/>' + heart(60, 58, 9, BLUSH)),
    "empty-photos": (SOFT, f'<rect x="24" y="32" width="72" height="56" rx="8" {D}/><path d="M34 80 L54 58 L66 70 L74 62 L88 80" stroke="{MUTED}" stroke-width="3" fill="none" stroke-linejoin="round"/><circle cx="76" cy="46" r="5" fill="{MUTED}"/>'),
    "travel": (MINT, f'<rect x="30" y="40" width="60" height="48" rx="8" fill="{CORAL}" {S}/><path d="M48 40 V30 H72 V40 M44 52 V76 M76 52 V76" {T}/><circle cx="42" cy="92" r="4" fill="{INK}"/><circle cx="78" cy="92" r="4" fill="{INK}"/>'),
    "gym": (PEACH, f'<path d="M36 60 H84" stroke="{INK}" stroke-width="6" stroke-linecap="round"/><rect x="22" y="42" width="14" height="36" rx="4" fill="{RED}" {S}/><rect x="84" y="42" width="14" height="36" rx="4" fill="{RED}" {S}/><rect x="14" y="50" width="8" height="20" rx="3" fill="{CLAY}" {S}/><rect x="98" y="50" width="8" height="20" rx="3" fill="{CLAY}" {S}/>'),
    "help": (BLUSH, f'<path d="M26 36 a10 10 0 0 1 10 -10 H84 a10 10 0 0 1 10 10 V70 a10 10 0 0 1 -10 10 H52 L36 94 V80 a10 10 0 0 1 -10 -10Z" fill="{CARD}" {S}/><path d="M50 44 a10 10 0 1 1 14 9 Q60 56 60 62" {T}/><circle cx="60" cy="71" r="3" fill="{INK}"/>'),
    "photo-wall": (CREAM, photo(20, 24, 36, 30) + photo(62, 24, 38, 30) + photo(20, 62, 38, 32) + photo(64, 62, 36, 32)),
}

def main() -> None:
    out = pathlib.Path("PalvineKit/ViewKit/Resources/illustrations")
    out.mkdir(parents=True, exist_ok=True)
    for name, (backdrop, motif) in MOTIFS.items():
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">'
               f'<circle cx="60" cy="60" r="54" fill="{backdrop}"/>{motif}</svg>\n')
        (out / f"{name}.svg").write_text(svg, encoding="utf-8")
    print(f"{len(MOTIFS)} illustrations written to {out}")

if __name__ == "__main__":
    main()
