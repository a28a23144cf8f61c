package org.beangen.gradle;

import java.io.File;
import org.gradle.api.Plugin;
import org.gradle.api.Project;
import org.gradle.api.tasks.SourceSet;
import org.gradle.api.tasks.SourceSetContainer;

/**
 * The plugin {@code org.beangen}: the extension {@code beangen}, and, in a
 * Java project, the task {@code generateBeans}, which writes the classes of
 * {@code src/main/beangen/**}{@code /*.txt} into
 * {@code build/generated/sources/beangen/java/main} before
 * {@code compileJava}, that folder being one of the main source set's.
 */
public class BeangenPlugin implements Plugin<Project> {
    @Override
    public void apply(final Project project) {
        final BeangenExtension extension =
                project.getExtensions().create("beangen", BeangenExtension.class);
        project.getTasks().withType(GenerateBeans.class, task -> task.setDefaults(extension));
        project.getPluginManager().withPlugin("java", plugin -> {
            GenerateBeans task = project.getTasks().create("generateBeans", GenerateBeans.class);
            task.setDescription("Generates the Java classes of the class descriptions with beangen-build.");
            task.setGroup("build");
            task.setSource(project.fileTree(
                    project.file("src/main/beangen"), tree -> tree.include("**/*.txt")));
            File output = new File(project.getBuildDir(), "generated/sources/beangen/java/main");
            task.setOutputDirectory(output);
            // Found by name: the Java plugin's convention and extension differ
            // between Gradle versions.
            SourceSetContainer sourceSets =
                    (SourceSetContainer) project.property("sourceSets");
            SourceSet main = sourceSets.getByName(SourceSet.MAIN_SOURCE_SET_NAME);
            main.getJava().srcDir(output);
            project.getTasks().getByName(main.getCompileJavaTaskName()).dependsOn(task);
        });
    }
}
