package org.beangen.gradle;

import java.io.File;
import java.util.LinkedHashSet;
import java.util.Set;
import org.gradle.api.Project;
import org.gradle.plugins.ide.idea.model.IdeaModel;
import org.gradle.plugins.ide.idea.model.IdeaModule;

/**
 * IntelliJ IDEA's view of the project, where the {@code idea} plugin is applied: the folder
 * of each {@link GenerateBeans} task is marked as generated sources, so that IDEA neither
 * offers to edit its classes nor takes them for the project's own. A class of its own, so
 * that the idea plugin's types load only where that plugin is applied.
 */
final class IdeaFolders {
    private IdeaFolders() {}

    /** Marks the tasks' folders once the project is configured, as they may be set to the end. */
    static void mark(Project project) {
        if (project.getState().getExecuted()) {
            markNow(project);
        } else {
            project.afterEvaluate(evaluated -> markNow(evaluated));
        }
    }

    private static void markNow(Project project) {
        IdeaModule module = project.getExtensions().getByType(IdeaModel.class).getModule();
        Set<File> generated = new LinkedHashSet<>(module.getGeneratedSourceDirs());
        for (GenerateBeans task : project.getTasks().withType(GenerateBeans.class)) {
            generated.add(task.getOutputDirectory());
        }
        module.setGeneratedSourceDirs(generated);
    }
}
