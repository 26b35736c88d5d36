#!/usr/bin/env python3
"""Every command the guides give a sysop or a door author is one a test runs.

The guides are README.md, docs/sysop-guide.md and docs/writing-a-door.md.
Their commands are the lines of their fenced blocks tagged `sh`; every other
fenced block must carry a tag too (text, ini, cpp, cmake, ...), so that a
command cannot sit in an untagged block out of the check's sight.

A command line is run by a test when, with its blanks collapsed, it is the
whole of
  - a string literal in a C++ source under tests/ (adjacent literals joined,
    escapes undone; raw literals as they stand), or
  - a line of a script under scripts/ that a test runs (named in tests/ or
    in CMakeLists.txt), comments aside.
A test holds the guide's text and makes its own substitutions when it runs
it: the door's directory (/srv/quiz, /srv/bbs/doors/quiz), the prefix
(/usr for a staged one), the user (nobody for bbs), the port, and the
installed program (quizdoor, doormon, rafile) for the one in the build
directory. The check compares the text before them, so a guide and its test
drift apart only by failing here.

In a block, blank lines and comment lines are no commands, a comment after a
command is dropped, a line ending in a backslash goes on on the next, and
when any line starts with the prompt "$ " only such lines are commands (the
others are what they print).

Lines of another kind, each checked as stated:
  - `make TARGET... [NAME=value]...`: the test suite is `make test` itself,
    and the other targets build trees of their own; each target must be a
    rule of the Makefile and each NAME a variable it uses.
  - EXCEPTIONS below: commands that change the machine the tests run on.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GUIDES = ["README.md", "docs/sysop-guide.md", "docs/writing-a-door.md"]

# Command lines no test can run, each with the reason.
EXCEPTIONS = {
    # Installing a package changes the test machine's packages; the test
    # `Packages` extracts both packages with dpkg -x into a scratch root and
    # runs the door from there instead.
    "apt install ./quizdoor_*.deb": "installs a package on the machine",
    "apt install ./libdoorkit-dev_*.deb": "installs a package on the machine",
    "apt install ./quizdoor_*.deb ./libdoorkit-dev_*.deb": "installs packages on the machine",
    # The recipes' tests run the door as nobody rather than make a user.
    "useradd --system --home-dir /srv/quiz --shell /usr/sbin/nologin bbs": "makes a user on the machine",
    # No systemd runs the test machine; the units' lines are played through
    # systemd-socket-activate (LauncherRecipes.SystemdOneDoorPerConnection).
    "systemctl daemon-reload && systemctl enable --now quiz.socket": "needs a running systemd",
}


def Collapsed(text):
    return " ".join(text.split())


def GuideBlocks(text):
    """(tag, first line number, lines) of each fenced block."""
    blocks, current = [], None
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            if current is None:
                current = (line[3:].strip(), number, [])
            else:
                blocks.append(current)
                current = None
        elif current is not None:
            current[2].append(line)
    return blocks


def BlockCommands(lines):
    prompted = any(line.startswith("$ ") for line in lines)
    commands, pending = [], ""
    for line in lines:
        if prompted:
            if not line.startswith("$ "):
                continue
            line = line[2:]
        if pending:
            line, pending = pending + " " + line.strip(), ""
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        stripped = re.split(r"\s{2,}#", stripped)[0].rstrip()
        if stripped.endswith("\\"):
            pending = stripped[:-1].rstrip()
            continue
        commands.append(Collapsed(stripped))
    return commands


LITERAL = re.compile(r'R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def Unescaped(body):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), body)


def CppLiterals(source):
    """The string literals of a C++ source, adjacent ones joined."""
    # Comments first, so that a command named in one does not count.
    # Character literals go too: a '"' would start a string.
    source = re.sub(r"""//[^\n]*|/\*.*?\*/|'(?:[^'\\\n]|\\.)+'|(R"([^(\s]*)\(.*?\)\2"|"(?:[^"\\\n]|\\.)*")""",
                    lambda m: m.group(1) or " ", source, flags=re.S)
    literals, joined, last_end = [], None, -1
    for m in LITERAL.finditer(source):
        text = m.group(2) if m.group(2) is not None else Unescaped(m.group(3))
        if joined is not None and source[last_end:m.start()].strip() == "":
            joined += text
        else:
            if joined is not None:
                literals.append(joined)
            joined = text
        last_end = m.end()
    if joined is not None:
        literals.append(joined)
    return literals


def ScriptsTheTestsRun(test_text):
    named = set()
    for script in (ROOT / "scripts").iterdir():
        if script.is_file() and script.name in test_text:
            named.add(script)
    return named


def TestedCommands():
    tested = set()
    test_text = (ROOT / "CMakeLists.txt").read_text()
    for path in sorted((ROOT / "tests").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            source = path.read_text(errors="replace")
            test_text += source
            tested.update(Collapsed(l) for l in CppLiterals(source))
    for script in ScriptsTheTestsRun(test_text):
        for line in script.read_text(errors="replace").split("\n"):
            if not line.strip().startswith("#"):
                tested.add(Collapsed(line))
    return tested


def MakeProblem(command, makefile):
    words = command.split()[1:]
    targets = [w for w in words if "=" not in w]
    names = [w.split("=", 1)[0] for w in words if "=" in w]
    if not targets:
        targets = ["all"]
    for target in targets:
        if not re.search(r"^" + re.escape(target) + r"\s*:", makefile, re.M):
            return "no target '%s' in the Makefile" % target
    for name in names:
        if not re.search(r"\b" + re.escape(name) + r"\b", makefile):
            return "the Makefile uses no %s" % name
    return None


def main():
    tested = TestedCommands()
    makefile = (ROOT / "Makefile").read_text()
    problems = []
    for guide in GUIDES:
        for tag, line, lines in GuideBlocks((ROOT / guide).read_text()):
            if not tag:
                problems.append("%s:%d: a fenced block without a tag (sh for commands, text for the rest)" % (guide, line))
                continue
            if tag != "sh":
                continue
            for command in BlockCommands(lines):
                if command in EXCEPTIONS:
                    continue
                if command.split()[0] == "make":
                    problem = MakeProblem(command, makefile)
                    if problem:
                        problems.append("%s:%d: %s: %s" % (guide, line, command, problem))
                    continue
                if command not in tested:
                    problems.append("%s:%d: run by no test: %s" % (guide, line, command))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
