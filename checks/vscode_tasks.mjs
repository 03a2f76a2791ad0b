// Reads .vscode/tasks.json as VS Code does, for one platform, and writes what its two tasks would
// run: the default build task, which must be labelled "person: build", and "person: run", which
// must depend on it. Each goes to a file of the output folder (build, run) as its working folder,
// then its program and arguments, each ending in a NUL, with ${workspaceFolder} expanded. Fails,
// naming the reason, where the file holds what VS Code would run otherwise than read here.
//
// usage: node vscode_tasks.mjs TASKS_JSON PLATFORM FOLDER OUTPUT
//   (from a folder whose node_modules has jsonc-parser)
//   PLATFORM  windows, linux or osx, as VS Code names them in the file
//   FOLDER    the folder VS Code has open
//   OUTPUT    the folder the files go to
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import jsonc from "jsonc-parser";

const [file, platform, folder, output] = process.argv.slice(2);
const buildLabel = "person: build";
const runLabel = "person: run";

function fail(message) {
    console.error(`vscode_tasks: ${file}: ${message}`);
    process.exit(1);
}

// VS Code reads tasks.json as JSON with comments and trailing commas, with this parser.
const text = readFileSync(file, "utf8");
const errors = [];
const config = jsonc.parse(text, errors, { allowTrailingComma: true });
if (errors.length > 0) {
    const { error, offset } = errors[0];
    const line = text.slice(0, offset).split("\n").length;
    fail(`line ${line}: ${jsonc.printParseErrorCode(error)}, so VS Code reads it otherwise than written`);
}
if (config.version !== "2.0.0") {
    fail(`its version is ${JSON.stringify(config.version)}; this reads version "2.0.0"`);
}
// Settings at the top level would reach every task; none are read here.
const topLevel = Object.keys(config).filter((key) => key !== "version" && key !== "tasks");
if (topLevel.length > 0) {
    fail(`it sets ${topLevel.join(", ")} for every task; only version and tasks are read here`);
}
const tasks = Array.isArray(config.tasks) ? config.tasks : fail("it has no list of tasks");

function labelled(label) {
    const found = tasks.filter((task) => task.label === label);
    if (found.length !== 1) {
        fail(`${found.length} tasks are labelled "${label}", expected 1`);
    }
    return found[0];
}

const defaultBuild = tasks.filter(
    (task) => task.group?.kind === "build" && task.group?.isDefault === true,
);
if (defaultBuild.length !== 1 || defaultBuild[0].label !== buildLabel) {
    fail(
        `the default build task (group kind build, isDefault true) is ${JSON.stringify(defaultBuild.map((task) => task.label))}, expected ["${buildLabel}"]`,
    );
}
const run = labelled(runLabel);
const dependsOn = [run.dependsOn ?? []].flat();
if (!dependsOn.includes(buildLabel)) {
    fail(`"${runLabel}" does not depend on "${buildLabel}", so it would run what an earlier build left`);
}

// Only ${workspaceFolder}: a variable that names the file open in the editor (${file} and the
// like) would build that file alone, and the rest have no use here.
function expanded(value, what) {
    if (typeof value !== "string") {
        fail(`${what} is ${JSON.stringify(value)}, not a string`);
    }
    return value.replace(/\$\{([^}]*)\}/g, (variable, name) => {
        if (name !== "workspaceFolder") {
            fail(`${what} uses ${variable}; only \${workspaceFolder} is expanded here`);
        }
        return folder;
    });
}

// What a task runs on the platform. In version 2.0.0 a property the platform's part of the task
// sets replaces the task's own, the arguments as a whole; VS Code starts a task in the folder
// open unless options.cwd says otherwise.
function resolved(task) {
    const own = task[platform] ?? {};
    const what = `"${task.label}" on ${platform}`;
    const type = own.type ?? task.type;
    if (type !== "process") {
        fail(
            `${what} is of type ${JSON.stringify(type)}, not "process": a shell task runs in whichever shell the user has (PowerShell, cmd, bash), which this check cannot stand in for`,
        );
    }
    const args = own.args ?? task.args ?? [];
    if (!Array.isArray(args)) {
        fail(`the arguments of ${what} are not a list`);
    }
    const cwd = own.options?.cwd ?? task.options?.cwd ?? "${workspaceFolder}";
    return [
        expanded(cwd, `the working folder of ${what}`),
        expanded(own.command ?? task.command, `the command of ${what}`),
        ...args.map((arg, index) => expanded(arg, `argument ${index + 1} of ${what}`)),
    ];
}

writeFileSync(join(output, "build"), resolved(defaultBuild[0]).map((field) => `${field}\0`).join(""));
writeFileSync(join(output, "run"), resolved(run).map((field) => `${field}\0`).join(""));
