// Reads Markdown docs as GitHub does (CommonMark with GitHub's extensions, and GitHub's heading
// anchors), and writes what the checks read of each into a folder of its own, as lines of
// tab-separated fields that bash reads with `IFS=$'\t' read -r`, and a file for each code block:
//   blocks      N, line of the block's first line of code, fenced or indented, the heading it
//               stands under (its N, 0 before the first), language (none for an indented block,
//               which cannot name one)
//   block.N     the lines of code block N, as the parser gives them (a list item's indent gone)
//   fences      N, the words of its fence after the language: each fenced block that has some
//   headings    N, line, depth, GitHub's anchor, text
//   section.N   the Markdown under heading N, down to the next heading as high or higher
//   paragraphs  line, last line, text (its lines joined by a space), in list items and quotes too
//   html        line, the code block just after it (its N, or 0), text: each HTML block, such as
//               a comment
//   links       line, target: every link, image and link definition
//   inline      the heading it stands under (its N, 0 before the first), line, kind, text: each
//               piece of text outside code blocks, in the order it reads, of the kind "code" (a
//               code span) or "text" (the rest, a link's text too, not its target)
// A field's own tabs and line ends read as spaces. Only a last field may be empty, since read
// takes two tabs in a row for one.
//
// usage: node markdown.mjs DOC FOLDER [DOC FOLDER]...
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import GithubSlugger from "github-slugger";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { toString } from "mdast-util-to-string";
import { gfm } from "micromark-extension-gfm";

const field = (text) => String(text).replace(/\s*[\t\n]\s*/g, " ");
const record = (...fields) => fields.map(field).join("\t") + "\n";

function read(doc, folder) {
    const source = readFileSync(doc, "utf8");
    const tree = fromMarkdown(source, {
        extensions: [gfm()],
        mdastExtensions: [gfmFromMarkdown()],
    });
    const slugger = new GithubSlugger();
    const out = { blocks: "", fences: "", headings: "", paragraphs: "", html: "", links: "", inline: "" };
    const headings = [];
    const html = [];
    const blocks = [];

    const visit = (node, parent) => {
        const { start, end } = node.position ?? {};
        switch (node.type) {
            case "heading": {
                const text = field(toString(node));
                headings.push(node);
                out.headings += record(headings.length, start.line, node.depth, slugger.slug(text), text);
                break;
            }
            case "code": {
                blocks.push(node);
                // A fenced block's code starts on the line after its fence, an indented one's on
                // its own first line.
                const fenced = /^(`{3,}|~{3,})/.test(source.slice(start.offset));
                const first = start.line + (fenced ? 1 : 0);
                const kind = fenced ? "fenced" : "indented";
                out.blocks += record(blocks.length, first, kind, headings.length, node.lang ?? "");
                if (node.meta) out.fences += record(blocks.length, node.meta);
                const code = node.value === "" ? "" : `${node.value}\n`;
                writeFileSync(`${folder}/block.${blocks.length}`, code);
                break;
            }
            case "paragraph":
                out.paragraphs += record(start.line, end.line, source.slice(start.offset, end.offset));
                break;
            case "html":
                html.push({ node, after: parent.children[parent.children.indexOf(node) + 1] });
                break;
            case "inlineCode":
                out.inline += record(headings.length, start.line, "code", node.value);
                break;
            case "text":
                out.inline += record(headings.length, start.line, "text", node.value);
                break;
            case "link":
            case "image":
            case "definition":
                out.links += record(start.line, node.url);
                break;
        }
        for (const child of node.children ?? []) visit(child, node);
    };
    mkdirSync(folder, { recursive: true });
    visit(tree, null);

    for (const { node, after } of html)
        out.html += record(node.position.start.line, blocks.indexOf(after) + 1, node.value);
    headings.forEach((node, index) => {
        const below = headings.slice(index + 1).find((other) => other.depth <= node.depth);
        const until = below ? below.position.start.offset : source.length;
        writeFileSync(`${folder}/section.${index + 1}`, source.slice(node.position.end.offset, until));
    });
    for (const [name, text] of Object.entries(out)) writeFileSync(`${folder}/${name}`, text);
}

const args = process.argv.slice(2);
if (args.length === 0 || args.length % 2 !== 0) {
    console.error("usage: node markdown.mjs DOC FOLDER [DOC FOLDER]...");
    process.exit(2);
}
for (let i = 0; i < args.length; i += 2) read(args[i], args[i + 1]);
