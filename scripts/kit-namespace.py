#!/usr/bin/env python3
"""Puts the kit's files into namespace doorkit::internal.

The kit (every .h and .cpp under src/ but the quiz's src/door/) defines no
name in the global namespace, so a door may declare a Session, an Input or a
Field of its own. This wraps each file's body, everything after its last
#include, in `namespace doorkit::internal { ... }`. What has to stay global
stays outside: `main`, `extern "C"` blocks and declarations, and
specialisations of std:: templates (`namespace std { ... }`,
`template <> struct std::hash<...>`), and a C library's types declared
ahead (`struct telnet_t;`, lower case where the kit's names are mixed)
and its variables (`extern char** environ;`); the names such a piece uses from the
kit then need `doorkit::internal::` in front, which the compiler asks for.

A file that already opens namespace doorkit (either form) is left alone, so
the script may run again over a tree that has new files. A file it cannot
wrap safely (code before its last #include) is named and left alone.

usage: kit-namespace.py [--check] [FILE...]
       kit-namespace.py --use NAMESPACE FILE...
  FILE...  the files to wrap (default: the kit's files under SOURCE_ROOT/src)
  --check  change nothing; name every file not yet wrapped, fail if any
  --use    for code outside the kit: puts `using namespace NAMESPACE;` after
           each file's last #include (once; a file that has it is left alone)
The source root is this checkout (the script's parent's parent).
"""
import pathlib
import re
import sys

NAMESPACE = "doorkit::internal"
OPEN = f"namespace {NAMESPACE} {{"
CLOSE = f"}}  // namespace {NAMESPACE}"

ALREADY = re.compile(r"^\s*namespace\s+doorkit\b", re.M)
INCLUDE = re.compile(r"^\s*#\s*include\b")
PP_OPEN = re.compile(r"^\s*#\s*if(n?def)?\b")
PP_CLOSE = re.compile(r"^\s*#\s*endif\b")
# Pieces that must keep their global (or C) linkage or their namespace.
GLOBAL_START = re.compile(
    r'(extern\s+"C"|namespace\s+std\b|template\s*<\s*>\s*(struct|class)\s+std\s*::'
    r"|int\s+main\s*\("
    # A C library's own type declared ahead (libtelnet's telnet_t): the kit's
    # names are mixed case, a C library's lower case.
    r"|(struct|union)\s+[a-z_][a-z0-9_]*\s*;"
    # ... and a C library's variable (environ).
    r"|extern\s+[a-z_][\w\s*]*\b[a-z_][a-z0-9_]*\s*;)")


def kit_files(root):
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        if path.relative_to(src).parts[0] == "door":
            continue
        yield path


def blank_or_comment(line, state):
    """Whether the line holds nothing but blanks and comments; state carries
    an open /* comment from line to line."""
    s = line.strip()
    while s:
        if state["block"]:
            end = s.find("*/")
            if end < 0:
                return True
            s = s[end + 2:].strip()
            state["block"] = False
        elif s.startswith("//"):
            return True
        elif s.startswith("/*"):
            state["block"] = True
            s = s[2:]
        else:
            return False
    return True


def guard(lines):
    """The line numbers of an include guard's #ifndef and its closing #endif,
    or None."""
    state = {"block": False}
    first = next((i for i, l in enumerate(lines) if not blank_or_comment(l, state)), None)
    if first is None or first + 1 >= len(lines):
        return None
    m = re.match(r"^\s*#\s*ifndef\s+(\w+)", lines[first])
    if not m or not re.match(rf"^\s*#\s*define\s+{m.group(1)}\b", lines[first + 1]):
        return None
    state = {"block": False}
    last = max(i for i, l in enumerate(lines) if l.strip())
    if not PP_CLOSE.match(lines[last]):
        return None
    return first, last


def insertion_point(lines, guarded):
    """The line before which the namespace opens, or None when code comes
    before the last #include."""
    start = guarded[0] + 2 if guarded else 0
    includes = [i for i in range(start, len(lines)) if INCLUDE.match(lines[i])]
    state = {"block": False}
    if not includes:
        # After #pragma once and the file's own comment, which ends at the
        # first blank line.
        i = start
        while i < len(lines) and re.match(r"^\s*#\s*pragma\s+once", lines[i]):
            i += 1
        while i < len(lines) and lines[i].strip() and blank_or_comment(lines[i], state):
            i += 1
        return i
    last = includes[-1]
    depth = 0
    for i in range(start, last):
        line = lines[i]
        if PP_OPEN.match(line):
            depth += 1
        elif PP_CLOSE.match(line):
            depth -= 1
        elif not line.lstrip().startswith("#") and not blank_or_comment(line, state):
            return None
    # An #include inside #if ... #endif: open after the #endif.
    i = last + 1
    while depth > 0 and i < len(lines):
        if PP_OPEN.match(lines[i]):
            depth += 1
        elif PP_CLOSE.match(lines[i]):
            depth -= 1
        elif not lines[i].lstrip().startswith("#") and not blank_or_comment(lines[i], state):
            return None
        i += 1
    return i


def past_unparsed(text, i):
    """Where the comment, raw string or character or string literal that
    starts at i ends; None when none starts there. Braces and keywords in
    them are no code."""
    n = len(text)
    c = text[i]
    if text.startswith("//", i):
        eol = text.find("\n", i)
        return n if eol < 0 else eol
    if text.startswith("/*", i):
        end = text.find("*/", i + 2)
        return n if end < 0 else end + 2
    m = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
    if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
        end = text.find(")" + m.group(1) + '"', i)
        return n if end < 0 else end + len(m.group(1)) + 2
    if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
        j = i + 1
        while j < n and text[j] != c:
            j += 2 if text[j] == "\\" else 1
        return j + 1
    return None


def top_level_pieces(text):
    """Splits text into (is_global, piece) at the pieces that must stay
    global, found at brace depth 0 outside comments and literals."""
    pieces = []
    depth = 0
    i = 0
    n = len(text)
    piece_start = 0
    line_start = True  # only at the start of a line (after blanks)
    while i < n:
        c = text[i]
        past = past_unparsed(text, i)
        if past is not None:
            # A literal is code on the line; a comment is not.
            if c in "\"'":
                line_start = False
            i = past
            continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t":
            i += 1
            continue
        if depth == 0 and line_start and GLOBAL_START.match(text, i):
            end = piece_end(text, i)
            begin = text.rfind("\n", 0, i) + 1
            # The comment lines just above belong to the piece.
            while begin > piece_start:
                prev = text.rfind("\n", 0, begin - 1) + 1
                if not text[prev:begin].strip().startswith("//"):
                    break
                begin = prev
            pieces.append((False, text[piece_start:begin]))
            pieces.append((True, text[begin:end]))
            piece_start = end
            i = end
            continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        line_start = False
        i += 1
    pieces.append((False, text[piece_start:]))
    return pieces


def piece_end(text, i):
    """The end of the declaration or block starting at i: its matching brace
    (and a `;` after it), or its `;`, then the rest of the line."""
    depth = 0
    n = len(text)
    while i < n:
        c = text[i]
        past = past_unparsed(text, i)
        if past is not None:
            i = past
            continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                i += 1
                while i < n and text[i] in " \t;":
                    i += 1
                break
        elif c == ";" and depth == 0:
            i += 1
            break
        i += 1
    eol = text.find("\n", i)
    return n if eol < 0 else eol + 1


def wrapped_body(body):
    out = []
    last_global = False
    for is_global, piece in top_level_pieces(body):
        piece = piece.strip("\n")
        if not piece.strip():
            continue
        if is_global and last_global:
            out[-1] += "\n" + piece
        elif is_global:
            out.append(piece)
        else:
            out.append(f"{OPEN}\n\n{piece}\n\n{CLOSE}")
        last_global = is_global
    return "\n\n".join(out)


def wrap(path):
    """Returns 'wrapped', 'already', 'empty' or 'unsafe'."""
    text = path.read_text()
    if ALREADY.search(text):
        return "already"
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    guarded = guard(lines)
    at = insertion_point(lines, guarded)
    if at is None:
        return "unsafe"
    end = guarded[1] if guarded else len(lines)
    head = lines[:at]
    body = "\n".join(lines[at:end])
    tail = lines[end:]
    if not body.strip():
        return "empty"
    while head and not head[-1].strip():
        head.pop()
    parts = ["\n".join(head)] if head else []
    parts.append(wrapped_body(body))
    if tail:
        parts.append("\n".join(tail))
    path.write_text("\n\n".join(parts) + "\n")
    return "wrapped"


def use(namespace, path):
    """Adds `using namespace NAMESPACE;` after the file's includes."""
    text = path.read_text()
    directive = f"using namespace {namespace};"
    if re.search(rf"^\s*{re.escape(directive)}", text, re.M):
        return False
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    at = insertion_point(lines, guard(lines))
    if at is None:
        print(f"{path}: code before its last #include; add it by hand", file=sys.stderr)
        return False
    head = lines[:at]
    while head and not head[-1].strip():
        head.pop()
    body = lines[at:]
    while body and not body[0].strip():
        body.pop(0)
    path.write_text("\n".join(head + ["", directive, ""] + body) + "\n")
    return True


def main(argv):
    if argv[:1] == ["--use"] and len(argv) >= 3:
        for a in argv[2:]:
            if use(argv[1], pathlib.Path(a)):
                print(f"using {argv[1]} in {a}")
        return 0
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if any(a.startswith("-") for a in args):
        print(__doc__.split("usage:")[1].strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(__file__).resolve().parent.parent
    files = [pathlib.Path(a) for a in args] or list(kit_files(root))
    failed = 0
    for path in files:
        if check:
            text = path.read_text()
            if not ALREADY.search(text) and text.strip():
                lines = text.split("\n")
                guarded = guard(lines)
                at = insertion_point(lines, guarded)
                rest = "\n".join(lines[at:]) if at is not None else "x"
                if rest.strip():
                    print(f"{path}: not in namespace doorkit (run scripts/kit-namespace.py)")
                    failed += 1
            continue
        result = wrap(path)
        if result == "wrapped":
            print(f"wrapped {path}")
        elif result == "unsafe":
            print(f"{path}: code before its last #include; wrap it by hand", file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
