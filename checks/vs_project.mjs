// Checks person.vcxproj, read as XML, and person.sln against the CMake build: the project compiles
// exactly the sources that CMake builds the program from, and lists the headers beside them; Win32,
// the msvc-win32 preset's architecture, is its one platform; every configuration makes a console
// program, with the preset's runtime and CMakeLists.txt's options for cl, in every source; and the
// solution builds this one project for Win32 alone, in each configuration that
// windows/build-solution.cmd builds, with the solution platform it names. Fails, naming what to
// mend, at the first fault.
//
// usage: node vs_project.mjs REPLY PLATFORM RUNTIME   (from the top of the project)
//   REPLY     the reply folder of CMake's file API, with a codemodel, for a build of the project
//   PLATFORM  the msvc-win32 preset's architecture
//   RUNTIME   its CMAKE_MSVC_RUNTIME_LIBRARY, such as MultiThreaded$<$<CONFIG:Debug>:Debug>
import { DOMParser } from "@xmldom/xmldom";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { cmakeSources } from "./cmake_sources.mjs";

const [reply, platform, runtime] = process.argv.slice(2);
const project = "person.vcxproj";
const solution = "person.sln";
const script = "windows/build-solution.cmd";
const msbuild = "http://schemas.microsoft.com/developer/msbuild/2003";

function fail(message) {
    console.error(`vs_project: ${message}`);
    process.exit(1);
}
const list = (names) => [...names].join(", ") || "none";
const same = (a, b) => a.size === b.size && [...a].every((name) => b.has(name));

let built;
try {
    built = cmakeSources(reply);
} catch (error) {
    fail(error.message);
}
// The headers are no target's sources: those git tracks in the folders of the sources.
const folders = [...new Set([...built].map((path) => path.replace(/[^/]*$/, "")))];
const headers = new Set(
    execFileSync("git", ["ls-files", "--", ...folders.map((folder) => `${folder}*.h`)], { encoding: "utf8" })
        .split("\n")
        .filter(Boolean),
);

let document;
try {
    document = new DOMParser({
        onError: (level, message) => {
            if (level !== "warning") throw new Error(message);
        },
    }).parseFromString(readFileSync(project, "utf8"), "text/xml");
} catch (error) {
    fail(`${project} is not well-formed XML: ${error.message}`);
}
if (document.documentElement.namespaceURI !== msbuild || document.documentElement.localName !== "Project")
    fail(`${project}'s root is no <Project> of MSBuild's namespace, ${msbuild}`);
const all = (name) => Array.from(document.getElementsByTagNameNS(msbuild, name));
const children = (node, name) =>
    Array.from(node.childNodes).filter((child) => child.namespaceURI === msbuild && child.localName === name);

const configurations = all("ProjectConfiguration").map((each) => each.getAttribute("Include"));
if (configurations.length === 0) fail(`${project} has no ProjectConfiguration`);
for (const configuration of configurations) {
    if (configuration.split("|")[1] !== platform)
        fail(
            `${project} has the configuration ${configuration}: remove it, since ${platform}, the msvc-win32 ` +
                `preset's architecture, is to be its one platform, so that no one builds it for another by mistake`,
        );
}

// Whether a setting applies to a configuration: it, and each element it is in, has no condition,
// or the one Visual Studio writes for a configuration. The check reads no other condition.
function applies(node, configuration) {
    for (let at = node; at?.nodeType === 1; at = at.parentNode) {
        const condition = at.getAttribute("Condition");
        if (!condition) continue;
        const match = /^\s*'\$\(Configuration\)\|\$\(Platform\)'\s*==\s*'([^']*)'\s*$/.exec(condition);
        if (!match)
            fail(
                `${project}: the condition ${condition} stands on what the check reads, <${node.localName}>: ` +
                    `write it as '$(Configuration)|$(Platform)'=='${configuration}'`,
            );
        if (match[1] !== configuration) return false;
    }
    return true;
}
// The value a configuration gives NAME, its last setting in NODES' groups of that name (or, for
// an item, in the item itself), each %(NAME) in it standing for the value before.
function value(configuration, name, settings, before) {
    let result = before;
    for (const setting of settings) {
        if (setting.nodeType === 2) result = setting.value.replaceAll(`%(${name})`, result ?? "");
        else if (applies(setting, configuration)) result = setting.textContent.replaceAll(`%(${name})`, result ?? "");
    }
    return result;
}
const property = (configuration, name) =>
    value(configuration, name, all("PropertyGroup").flatMap((group) => children(group, name)));
const definition = (configuration, tool, name) =>
    value(
        configuration,
        name,
        all("ItemDefinitionGroup").flatMap((group) => children(group, tool).flatMap((item) => children(item, name))),
    );
// An item's own metadata: an element in it, or an attribute of it.
const metadata = (configuration, item, name) =>
    value(
        configuration,
        name,
        [item.getAttributeNode(name), ...children(item, name)].filter(Boolean),
        definition(configuration, item.localName, name),
    );

// The runtime that the preset's CMAKE_MSVC_RUNTIME_LIBRARY gives a configuration.
function runtimeOf(configuration) {
    const result = runtime.replace(/\$<\$<CONFIG:([^>]*)>:([^>]*)>/g, (_, names, text) =>
        names.toLowerCase().split(",").includes(configuration.toLowerCase()) ? text : "",
    );
    if (!result || result.includes("$<"))
        fail(`the msvc-win32 preset's CMAKE_MSVC_RUNTIME_LIBRARY, ${runtime || "none"}, is none this check can read`);
    return result;
}

// CMakeLists.txt's options for cl, and how the project gives each: a property of its own, or the
// option itself among the AdditionalOptions.
const cmake = [...readFileSync("CMakeLists.txt", "utf8").matchAll(/\$<\$\{msvc_style_compiler\}:([^>]*)>/g)];
if (cmake.length !== 1)
    fail(`CMakeLists.txt has ${cmake.length} lists of options $<\${msvc_style_compiler}:...>, expected 1`);
const clOptions = cmake[0][1].trim().split(/\s+/);
const asProperty = (option) =>
    /^\/W[0-4]$/.test(option)
        ? ["WarningLevel", `Level${option[2]}`]
        : option === "/permissive-"
          ? ["ConformanceMode", "true"]
          : undefined;

const sources = all("ClCompile").filter((item) => item.parentNode.localName === "ItemGroup");
const includes = all("ClInclude").filter((item) => item.parentNode.localName === "ItemGroup");
for (const item of [...sources, ...includes]) {
    const path = item.getAttribute("Include");
    if (!/^[\w.-]+(\\[\w.-]+)*$/.test(path) || path.split("\\").includes(".."))
        fail(
            `${project} names the file ${path}: name each file of the project by its path from the project's ` +
                `folder, with \\ between folders, as src\\main.cpp, so that it is the tree's own, not a copy`,
        );
}
const named = (items) => new Set(items.map((item) => item.getAttribute("Include").replaceAll("\\", "/")));
if (!same(named(includes), headers))
    fail(
        `${project}'s headers (ClInclude) are ${list(named(includes))}; those beside the sources are ` +
            `${list(headers)}: list each of those in ${project}, and no other`,
    );

for (const configuration of configurations) {
    const compiled = sources.filter(
        (item) => applies(item, configuration) && metadata(configuration, item, "ExcludedFromBuild") !== "true",
    );
    if (!same(named(compiled), built)) {
        const missing = [...built].filter((path) => !named(compiled).has(path));
        const extra = [...named(compiled)].filter((path) => !built.has(path));
        fail(
            `${project} compiles, in ${configuration}, ${list(named(compiled))}; CMake builds the program from ` +
                `${list(built)}: ` +
                [
                    missing.length &&
                        `add to ${project} ${missing.map((path) => `<ClCompile Include="${path.replaceAll("/", "\\")}" />`).join(" ")}, ` +
                            `or, where it is there, let no condition or ExcludedFromBuild leave it out`,
                    extra.length && `take ${list(extra)} out of ${project}, or build it with CMake too`,
                ]
                    .filter(Boolean)
                    .join("; "),
        );
    }
    // Visual Studio's default, $(Configuration)\ beside the solution, is on Windows the tree's own
    // release\ folder for Release: the program and its objects go to bin\ and obj\, which git ignores.
    for (const [folder, wanted] of [
        ["OutDir", `$(SolutionDir)bin\\${"$"}(Configuration)\\`],
        ["IntDir", `obj\\${"$"}(Configuration)\\`],
    ]) {
        const given = property(configuration, folder);
        if (given !== wanted)
            fail(
                `${project}'s ${configuration} has the ${folder} ${given ?? "of Visual Studio's default"}: ` +
                    `make it ${wanted}, out of the tree's own folders`,
            );
    }
    const type = property(configuration, "ConfigurationType");
    if (type !== "Application")
        fail(`${project}'s ${configuration} makes ${type ?? "no ConfigurationType"}: make it an Application, person.exe`);
    const subsystem = definition(configuration, "Link", "SubSystem");
    if (subsystem !== "Console")
        fail(
            `${project}'s ${configuration} links for the subsystem ${subsystem ?? "that Visual Studio guesses"}: ` +
                `make its <Link> <SubSystem> Console, for a program that writes to a console window, which ` +
                `Ctrl+F5 then keeps open`,
        );
    const wanted = runtimeOf(configuration.split("|")[0]);
    for (const item of compiled) {
        const where = `${project}'s ${configuration}, in ${item.getAttribute("Include")},`;
        const library = metadata(configuration, item, "RuntimeLibrary");
        if (library !== wanted)
            fail(
                `${where} has the RuntimeLibrary ${library ?? "that Visual Studio sets, a DLL's"}: make it ${wanted}, ` +
                    `as the msvc-win32 preset's CMAKE_MSVC_RUNTIME_LIBRARY gives it, the runtime linked in, so ` +
                    `that person.exe runs without the Visual C++ Redistributable`,
            );
        const additional = (metadata(configuration, item, "AdditionalOptions") ?? "").split(/\s+/);
        const runtimeOption = additional.find((option) => /^[-/]M[DT]d?$/.test(option));
        if (runtimeOption)
            fail(`${where} gives cl ${runtimeOption} among its AdditionalOptions: take it out, since RuntimeLibrary sets the runtime`);
        for (const option of clOptions) {
            const [name, expected] = asProperty(option) ?? ["AdditionalOptions", option];
            const given = name === "AdditionalOptions" ? additional.find((each) => each === option) : metadata(configuration, item, name);
            if (given !== expected)
                fail(
                    `${where} lacks ${option}, which CMakeLists.txt builds with: ` +
                        (name === "AdditionalOptions"
                            ? `add it to the <ClCompile> <AdditionalOptions>`
                            : `make its <ClCompile> <${name}> ${expected}, not ${given ?? "unset"}`),
                );
        }
    }
}

// The solution: its one project this one, and each of its configurations this project's, for the
// platform; one solution platform, the one that windows/build-solution.cmd builds, in each of its
// configurations.
const lines = readFileSync(solution, "utf8").replace(/^\uFEFF/, "").split(/\r?\n/);
const projects = lines.flatMap((line) => {
    const match = /^Project\("\{[^}]*\}"\) = "([^"]*)", "([^"]*)", "\{([^}]*)\}"/.exec(line);
    return match ? [{ name: match[1], path: match[2], guid: match[3].toUpperCase() }] : [];
});
if (projects.length !== 1 || projects[0].path !== project)
    fail(`${solution} has the projects ${list(projects.map((each) => each.path))}: make ${project} its one project`);
const guids = all("ProjectGuid");
const guid = guids.length === 1 ? guids[0].textContent.trim().replace(/^\{|\}$/g, "").toUpperCase() : undefined;
if (guid !== projects[0].guid)
    fail(`${solution} names ${project} by the GUID {${projects[0].guid}}; its ProjectGuid is ${guid ?? "not one"}: make them one`);
function section(name) {
    const start = lines.findIndex((line) => line.trim().startsWith(`GlobalSection(${name})`));
    if (start < 0) fail(`${solution} has no GlobalSection(${name})`);
    const end = lines.findIndex((line, at) => at > start && line.trim() === "EndGlobalSection");
    return lines.slice(start + 1, end).map((line) => line.trim().split(/\s*=\s*/));
}
const solutionConfigurations = section("SolutionConfigurationPlatforms").map(([name]) => name);
const solutionPlatforms = new Set(solutionConfigurations.map((name) => name.split("|")[1]));
if (solutionPlatforms.size !== 1)
    fail(
        `${solution} has the solution platforms ${list(solutionPlatforms)}: keep one, which builds ${project}'s ` +
            `${platform}, so that the toolbar offers no other`,
    );
const mapped = new Map(section("ProjectConfigurationPlatforms").map(([key, target]) => [key.toUpperCase(), target]));
for (const name of solutionConfigurations) {
    const key = `{${guid}}.${name}`.toUpperCase();
    const target = mapped.get(`${key}.ACTIVECFG`);
    if (!configurations.includes(target))
        fail(`${solution}'s ${name} builds ${project}'s ${target ?? "nothing"}: make it one of ${list(configurations)}`);
    if (!mapped.has(`${key}.BUILD.0`))
        fail(`${solution}'s ${name} does not build ${project}: give it a line {${guid}}.${name}.Build.0 = ${target}`);
}
for (const target of mapped.values()) {
    if (!configurations.includes(target))
        fail(`${solution} maps a configuration to ${project}'s ${target}, which it does not have: make it one of ${list(configurations)}`);
}
const builder = readFileSync(script, "utf8");
const [builtPlatform] = [...builder.matchAll(/\/p:Platform=(\S+)/g)].map((match) => match[1]);
const builtConfigurations = /\bfor %%\w in \(([^)]*)\) do/.exec(builder)?.[1].trim().split(/\s+/) ?? [];
const expected = new Set(solutionConfigurations.map((name) => name.split("|")[0]));
if (builtPlatform !== [...solutionPlatforms][0] || !same(new Set(builtConfigurations), expected))
    fail(
        `${script} builds ${list(builtConfigurations)} for the platform ${builtPlatform ?? "none"}; ${solution} ` +
            `has ${list(expected)} for ${[...solutionPlatforms][0]}: build each, with /p:Platform= the solution's platform`,
    );

console.log(
    `vs_project: ${project} compiles ${list(built)}, as CMake builds them, with ${list(headers)}; ${list(configurations)}, ` +
        `each a console program with the preset's runtime and ${clOptions.join(" ")} in each source; ` +
        `${solution} builds it for ${[...solutionPlatforms][0]} alone, as ${script} does`,
);
