#!/usr/bin/env python3
"""Counts the program's hidden state and the engine's calls into the view.

    tools/count_state.py [--list] [source folder]

Prints, per library folder and in total:
  - mutable globals: variables with static storage that are not const or constexpr, that is
    variables at namespace scope (named or anonymous namespace, `static` or not, static data
    members defined outside their class) and `static` variables inside functions; `extern`
    declarations, thread_local-free constants, types, functions and `using` lines do not count;
  - `View().` call sites: calls through the view services interface.
The engine is base, core, numeric, algebra, inttable and derive. Tests, benchmarks, fuzz targets
and tools are not counted. With --list each mutable global is printed as file:line: text.
"""
import os
import re
import sys

LIBRARIES = ["base", "core", "numeric", "algebra", "inttable", "derive", "exprtext", "platform",
             "ports", "view", "richtext", "graphs", "ole", "examples", "shell", "app"]
ENGINE = {"base", "core", "numeric", "algebra", "inttable", "derive"}


def strip(text):
    """Blanks comments, string and character literals, and preprocessor lines, keeping lines."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # a preprocessor line, with its continuations
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        if c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""' + "\n" * text.count("\n", i, end))
                i = end
                continue
        if c in "\"'":
            # a digit separator is not a character literal
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        out.append(c)
        i += 1
    return "".join(out)


NOT_A_VARIABLE = re.compile(
    r"^\s*(__extension__\s+typedef\b|template\b|using\b|typedef\b|namespace\b|friend\b|static_assert\b|extern\b|"
    r"class\b|struct\b|union\b|enum\b|return\b|public:|private:|protected:)")


def declares_mutable_variable(statement):
    """Whether a statement at namespace scope (or a function's `static` one) defines a variable
    that can change."""
    s = " ".join(statement.split())
    if not s or NOT_A_VARIABLE.match(s):
        return False
    # the part before any initialiser decides
    head = re.split(r"=|\{", s, maxsplit=1)[0]
    # `const T x` and `T* const p` are constants; `const T* p` is a variable pointing to constants
    if re.search(r"\bconstexpr\b", head):
        return False
    after_pointer = head.rsplit("*", 1)[1] if "*" in head else head
    if re.search(r"\bconst\b", after_pointer):
        return False
    # a function declaration or definition: a parenthesised parameter list before any `=`
    if "(" in head:
        # `T name(args)` constructs a variable only when the args are not parameter declarations;
        # the code base initialises with `=` or braces, so treat it as a function
        return False
    return re.search(r"[A-Za-z_]\w*\s*(\[[^\]]*\])*\s*$", head) is not None


def scan(path):
    """Yields (line, text) of each mutable global in one file."""
    with open(path, encoding="latin-1") as f:
        text = strip(f.read())
    # a stack of scope kinds: 'ns' for namespaces and extern blocks, 'fn' for function bodies,
    # 'type' for classes, 'init' for initialisers and other braces
    stack = []
    statement, start_line, line = "", 1, 1
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
        if not statement.strip():
            start_line = line
        at_namespace = all(k == "ns" for k in stack)
        in_function = bool(stack) and stack[-1] == "fn"
        if c == "{":
            head = " ".join(statement.split())
            if re.match(r"^(inline\s+)?namespace\b|^extern\s+\"\"", head):
                stack.append("ns")
                statement = ""
            elif re.search(r"\b(class|struct|union|enum)\b[^=()]*$", head):
                stack.append("type")
                statement = ""
            elif re.search(r"\)\s*(const\s*|noexcept\s*|override\s*|final\s*|->\s*[\w:<>*& ]+)*$",
                           head) and not re.search(r"=\s*[^=]*\($", head) and "=" not in head.split("(")[0]:
                # a function body (or a lambda/control block inside one)
                if at_namespace or in_function or (stack and stack[-1] == "type"):
                    stack.append("fn")
                else:
                    stack.append("init")
                statement = "" if not in_function else statement + "{"
            else:
                # an initialiser or a block: keep it within the statement
                stack.append("init")
                statement += c
            i += 1
            continue
        if c == "}":
            kind = stack.pop() if stack else "ns"
            if kind == "init":
                statement += c
            else:
                statement = ""
            i += 1
            continue
        if c == ";":
            if stack and stack[-1] == "init":
                statement += c
            else:
                s = " ".join(statement.split())
                if at_namespace and declares_mutable_variable(s):
                    yield start_line, s
                elif in_function and re.match(r"^(\w+\s+)*static\b", s) and \
                        declares_mutable_variable(re.sub(r"\bstatic\b", "", s, count=1)):
                    yield start_line, s
                statement = ""
            i += 1
            continue
        if in_function and c in "\n" and not statement.strip():
            pass
        statement += c
        i += 1


def sources(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(base, name)


def main():
    args = [a for a in sys.argv[1:] if a != "--list"]
    listing = "--list" in sys.argv
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    view_call = re.compile(r"\bView\(\)\.")
    totals = {"globals": 0, "engine globals": 0, "View() calls": 0, "engine View() calls": 0}
    print(f"{'library':10} {'globals':>8} {'View().':>8}")
    for folder in LIBRARIES:
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        globals_here = calls_here = 0
        for path in sources(root, folder):
            found = list(scan(path))
            globals_here += len(found)
            if listing:
                for line, text in found:
                    print(f"  {os.path.relpath(path, root)}:{line}: {text[:100]}")
            with open(path, encoding="latin-1") as f:
                calls_here += len(view_call.findall(strip(f.read())))
        print(f"{folder:10} {globals_here:8} {calls_here:8}")
        totals["globals"] += globals_here
        totals["View() calls"] += calls_here
        if folder in ENGINE:
            totals["engine globals"] += globals_here
            totals["engine View() calls"] += calls_here
    for key, value in totals.items():
        print(f"{key}: {value}")


if __name__ == "__main__":
    main()
