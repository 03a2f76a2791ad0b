// Names each pipe into a reader that stops early (grep -q, grep -m, --quiet, --silent,
// --max-count, head) in the given bash scripts, as mvdan/sh's parser reads them, wherever the
// pipe stands: in $(...), a condition, a function, a subshell, after !, across continued lines.
// Prints each as FILE:LINE: of the reader, then the lines from the pipeline's start to it, and
// exits 1 if there is any; a script that does not parse is named with the parser's message, on
// standard error, and fails it too.
//
// usage: node early_readers.mjs SCRIPT...
import { readFile } from "node:fs/promises";
import sh from "mvdan-sh";

const { syntax } = sh;

// The parser's codes of | and |&, as it gives them for the pipes of a pipeline it reads.
const pipes = new Set();
syntax.Walk(syntax.NewParser().Parse("a | b |& c", "pipes"), (node) => {
    if (node && syntax.NodeType(node) === "BinaryCmd") pipes.add(node.Op);
    return true;
});

// A word's text where it is fixed (plain, or quoted with no expansion in it); null elsewhere.
function literal(word) {
    let text = "";
    for (let i = 0; i < word.Parts.length; i++) {
        const part = word.Parts[i];
        const type = syntax.NodeType(part);
        if (type === "Lit" || type === "SglQuoted") text += part.Value;
        else if (type === "DblQuoted") {
            for (let j = 0; j < part.Parts.length; j++) {
                if (syntax.NodeType(part.Parts[j]) !== "Lit") return null;
                text += part.Parts[j].Value;
            }
        } else return null;
    }
    return text;
}

// Whether grep, given these arguments, stops at its first match or at a count of them. In a
// cluster of short options, one that takes an argument (-e, -f, -A...) takes the rest of it, or
// the next word where nothing is left; --regexp and --file take the next word where no = is
// there. A pattern taken so may look like an option, as in grep -e -q.
function grepStopsEarly(args) {
    for (let i = 0; i < args.length; i++) {
        const arg = args[i];
        if (arg === null || !arg.startsWith("-") || arg === "-") continue;
        if (arg === "--") return false;
        if (arg.startsWith("--")) {
            const name = arg.slice(2).split("=")[0];
            if (["quiet", "silent", "max-count"].includes(name)) return true;
            if (!arg.includes("=") && ["regexp", "file"].includes(name)) i++;
            continue;
        }
        for (let j = 1; j < arg.length; j++) {
            if ("qm".includes(arg[j])) return true;
            if ("efABCdD".includes(arg[j])) {
                if (j === arg.length - 1) i++;
                break;
            }
        }
    }
    return false;
}

// The readers of a pipe's right-hand command that stop early: the command itself, or those
// of a block or subshell that reads the pipe.
function earlyReaders(command) {
    const type = syntax.NodeType(command);
    if (type === "Block" || type === "Subshell") {
        const found = [];
        for (let i = 0; i < command.Stmts.length; i++) {
            if (command.Stmts[i].Cmd) found.push(...earlyReaders(command.Stmts[i].Cmd));
        }
        return found;
    }
    if (type !== "CallExpr" || command.Args.length === 0) return [];
    const words = [];
    for (let i = 0; i < command.Args.length; i++) words.push(literal(command.Args[i]));
    const name = (words[0] ?? "").split("/").pop();
    if (name === "head" || (name === "grep" && grepStopsEarly(words.slice(1)))) return [command];
    return [];
}

let failed = false;
for (const path of process.argv.slice(2)) {
    const text = await readFile(path, "utf8");
    let file;
    try {
        file = syntax.NewParser(syntax.Variant(syntax.LangBash)).Parse(text, path);
    } catch (error) {
        const message = error.Error ? error.Error() : error;
        console.error(`the shell parser cannot read ${path}: ${message}`);
        failed = true;
        continue;
    }
    const lines = text.split("\n");
    syntax.Walk(file, (node) => {
        if (node && syntax.NodeType(node) === "BinaryCmd" && pipes.has(node.Op) && node.Y.Cmd) {
            for (const reader of earlyReaders(node.Y.Cmd)) {
                const first = node.Pos().Line(), line = reader.Pos().Line();
                const pipeline = lines.slice(first - 1, line).map((text) => text.trim());
                console.log(`${path}:${line}: ${pipeline.join(" ").replace(/\s*\\ /g, " ")}`);
                failed = true;
            }
        }
        return true;
    });
}
process.exitCode = failed ? 1 : 0;
