#pragma once

#include <QString>
#include <memory>
#include <vector>

class Feature;
struct FeatureContext;
struct ExportControls;

// The main window's features, made in the order their items stand in the protocol's
// pop-up menu. A new feature is a folder under features/ and one line here.
std::vector<std::unique_ptr<Feature>> CreateFeatures(FeatureContext& context,
                                                     const ExportControls& exports,
                                                     const QString& wordTemplatePath);
